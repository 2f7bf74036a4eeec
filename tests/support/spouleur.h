#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "support/sousprocessus.h"

// A print spooler of the test's own (tests/support/cups-prive.sh), with one
// queue that writes each job to a file; stopped however the test ends.
class SpouleurPrive {
public:
    // Empty when the spooler runs; otherwise why it cannot run here.
    QString Demarrer(const QString& file) {
        const QStringList sbin = {"/usr/sbin", "/sbin", "/usr/local/sbin"};
        if (QStandardPaths::findExecutable("cupsd", sbin).isEmpty() ||
            QStandardPaths::findExecutable("lpadmin", sbin).isEmpty()) {
            return QStringLiteral("cupsd or lpadmin is not installed: no private print spooler can run here");
        }
        const QString binaire = qEnvironmentVariable("ASSERV_BINARY_DIR");
        dossier_ = std::make_unique<QTemporaryDir>((binaire.isEmpty() ? QDir::currentPath() : binaire) +
                                                   "/cups-prive-XXXXXX");
        if (!dossier_->isValid()) return QStringLiteral("no folder for the spooler");
        const auto r = Executer("bash", {Script(), "demarrer", Dossier(), file, Sortie()});
        if (r.code != 0) return QStringLiteral("the private spooler did not start:\n") + r.sortie;
        demarre_ = true;
        return {};
    }
    ~SpouleurPrive() {
        if (demarre_) Executer("bash", {Script(), "arreter", Dossier()});
    }

    QString Dossier() const { return dossier_->path(); }
    QString Socket() const { return dossier_->filePath("cups.sock"); }
    QString Sortie() const { return dossier_->filePath("sortie/page.pdf"); }
    QString JournalDesPages() const { return dossier_->filePath("log/page_log"); }

private:
    static QString Script() {
        const QString source = qEnvironmentVariable("ASSERV_SOURCE_DIR");
        if (!source.isEmpty()) return source + "/tests/support/cups-prive.sh";
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/cups-prive.sh";
    }
    std::unique_ptr<QTemporaryDir> dossier_;
    bool demarre_ = false;
};
