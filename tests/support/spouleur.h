#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "support/sousprocessus.h"

// A print spooler of the test's own (tests/support/cups-prive.sh), with one
// queue that writes each job to a file; stopped and removed however the test
// ends.
//
// As root, cupsd runs the filters and writes the job's output as lp, which
// cannot walk through a folder closed to others: a checkout in /root or in a
// mktemp -d folder would leave the job pending forever. So the spooler lives in
// a fresh folder under a temporary folder whose every ancestor others can enter.
class SpouleurPrive {
public:
    SpouleurPrive() = default;
    SpouleurPrive(const SpouleurPrive&) = delete;
    SpouleurPrive& operator=(const SpouleurPrive&) = delete;

    ~SpouleurPrive() {
        if (dossier_.isEmpty()) return;
        Executer("bash", {Script(), "arreter", dossier_});
        if (!QDir(dossier_).removeRecursively()) {
            ADD_FAILURE() << "the spooler's folder is left behind: " << dossier_.toStdString();
        }
    }

    // Empty when the spooler runs; otherwise why it cannot run here, and the
    // test skips. A spooler that starts but cannot be set up is a failure.
    QString Demarrer(const QString& file) {
        const QStringList sbin{"/usr/sbin", "/sbin", "/usr/local/sbin"};
        for (const char* outil : {"cupsd", "lpadmin"}) {
            if (QStandardPaths::findExecutable(outil, sbin).isEmpty()) {
                return QString::fromUtf8(outil) + " is not installed: no private print spooler can run here";
            }
        }
        if (QStandardPaths::findExecutable("lpstat").isEmpty()) {
            return QStringLiteral("lpstat is not installed: the queue cannot be watched");
        }
        const QString base = BaseTemporaire();
        if (base.isEmpty()) {
            return QStringLiteral("no temporary folder the filter user can reach (") + QDir::tempPath() +
                   " and /tmp have an ancestor closed to others)";
        }
        // mkdtemp makes it 0700; the script opens it (0755) to the filter user.
        QTemporaryDir dossier(base + "/asserv-cups-XXXXXX");
        if (!dossier.isValid()) {
            ADD_FAILURE() << dossier.errorString().toStdString();
            return QStringLiteral("no folder for the spooler");
        }
        dossier.setAutoRemove(false);
        dossier_ = dossier.path();
        file_ = file;
        const auto r = Executer("bash", {Script(), "demarrer", dossier_, file, Sortie()});
        if (r.code == 77) return QStringLiteral("the private print spooler would not start here:\n") + r.sortie;
        if (r.code != 0) {
            ADD_FAILURE() << "the private print spooler could not be set up:\n" << r.sortie.toStdString();
            return QStringLiteral("the private print spooler could not be set up");
        }
        return {};
    }

    QString Dossier() const { return dossier_; }
    QString Socket() const { return dossier_ + "/cups.sock"; }
    QString Sortie() const { return dossier_ + "/sortie/page.pdf"; }
    QString JournalDesPages() const { return dossier_ + "/log/page_log"; }

    // The environment that leads a child process to this spooler.
    QProcessEnvironment Environnement() const {
        QProcessEnvironment env;
        env.insert("CUPS_SERVER", Socket());
        return env;
    }

    // Waits until the queue's first job is completed; on failure, says what
    // the queue and the spooler's log hold.
    ::testing::AssertionResult AttendrePremierTravail() const {
        const QString travail = file_ + "-1";
        QElapsedTimer chrono;
        chrono.start();
        QString termines;
        QString erreurs;
        while (chrono.elapsed() < 30000) {
            termines = Executer("lpstat", {"-W", "completed", "-o", file_}, Environnement()).sortie;
            if (termines.contains(travail)) return ::testing::AssertionSuccess();
            // A job that fails stays pending: waiting would only run out the clock.
            erreurs = ErreursDeTravail();
            if (!erreurs.isEmpty()) break;
            QThread::msleep(100);
        }
        return ::testing::AssertionFailure() << "completed: " << termines.toStdString() << "\nspooler errors:\n"
                                             << erreurs.toStdString();
    }

private:
    static QString Script() {
        const QString source = qEnvironmentVariable("ASSERV_SOURCE_DIR");
        if (!source.isEmpty()) return source + "/tests/support/cups-prive.sh";
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/cups-prive.sh";
    }

    static bool OuvertAuxAutres(const QString& chemin) {
        const QString reel = QFileInfo(chemin).canonicalFilePath();
        if (reel.isEmpty()) return false;
        for (QDir d(reel);;) {
            if (!(QFileInfo(d.path()).permissions() & QFileDevice::ExeOther)) return false;
            if (!d.cdUp()) return true;
        }
    }

    static QString BaseTemporaire() {
        for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
            if (OuvertAuxAutres(base)) return base;
        }
        return {};
    }

    // Error lines the spooler logged about a job.
    QString ErreursDeTravail() const {
        QFile journal(dossier_ + "/log/error_log");
        if (!journal.open(QIODevice::ReadOnly)) return {};
        QStringList erreurs;
        for (const QString& ligne : QString::fromUtf8(journal.readAll()).split('\n')) {
            if (ligne.startsWith("E ") && ligne.contains("[Job ")) erreurs << ligne;
        }
        return erreurs.join('\n');
    }

    QString dossier_;
    QString file_;
};
