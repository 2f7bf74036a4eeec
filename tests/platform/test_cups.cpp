#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/printer.h"
#include "support/sousprocessus.h"

namespace {

constexpr const char* NomFile = "essai";
constexpr const char* TitreTravail = "Essai d'impression";

QString Script() {
    const QString source = qEnvironmentVariable("ASSERV_SOURCE_DIR");
    if (!source.isEmpty()) return source + "/tests/support/cups-prive.sh";
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../support/cups-prive.sh";
}

// As root, cupsd runs the filters and writes the job's output as lp, which
// cannot walk through a folder closed to others: a checkout in /root or in a
// mktemp -d folder would leave the job pending forever. So the spooler lives in
// a fresh folder under a temporary folder whose every ancestor others can enter.
bool OuvertAuxAutres(const QString& chemin) {
    const QString reel = QFileInfo(chemin).canonicalFilePath();
    if (reel.isEmpty()) return false;
    for (QDir d(reel);;) {
        if (!(QFileInfo(d.path()).permissions() & QFileDevice::ExeOther)) return false;
        if (!d.cdUp()) return true;
    }
}

QString BaseTemporaire() {
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (OuvertAuxAutres(base)) return base;
    }
    return {};
}

// Error lines the spooler logged about a job: a job that fails there stays
// pending, so waiting for it to complete would only run out the clock.
QString ErreursDeTravail(const QString& dossier) {
    QFile journal(dossier + "/log/error_log");
    if (!journal.open(QIODevice::ReadOnly)) return {};
    QStringList erreurs;
    for (const QString& ligne : QString::fromUtf8(journal.readAll()).split('\n')) {
        if (ligne.startsWith("E ") && ligne.contains("[Job ")) erreurs << ligne;
    }
    return erreurs.join('\n');
}

// Stops the private spooler, then removes its folder, however the test ends.
struct Spouleur {
    QString dossier;
    ~Spouleur() {
        Executer("bash", {Script(), "arreter", dossier});
        if (!QDir(dossier).removeRecursively()) {
            ADD_FAILURE() << "the spooler's folder is left behind: " << dossier.toStdString();
        }
    }
};

// Inside the child: the layer prints one job on the private queue, then begins
// a second one and abandons it.
void ImprimerSurLaFile() {
    TPrinter& p = *Printer();
    ASSERT_TRUE(p.ImprimanteDisponible()) << "the private queue is the default printer";
    EXPECT_EQ(p.QtPrinter().printerName(), NomFile);
    p.ChoisirImprimante(NomFile);
    ASSERT_TRUE(p.ImprimanteDisponible());

    // A4 with 18-point margins all round, in printer pixels.
    const int res = p.Resolution();
    EXPECT_EQ(p.PageWidth(), qRound((577 - 18) * res / 72.0));
    EXPECT_EQ(p.PageHeight(), qRound((824 - 18) * res / 72.0));

    p.Title = TitreTravail;
    p.BeginDoc();
    p.Canvas().Font = TCanvasFont{};
    p.Canvas().TextOut(p.PageWidth() / 10, p.PageHeight() / 10, "Consigne: Echelon(amplitude:5.00)");
    p.EndDoc();
    EXPECT_FALSE(p.Printing());

    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "abandon");
    p.Abort();
    EXPECT_FALSE(p.Printing());
}

TEST(FileDImpression, TravailImprimeParUnSpouleurPrive) {
    if (EnSousProcessus()) {
        ImprimerSurLaFile();
        return;
    }
    const QStringList sbin{"/usr/sbin", "/sbin", "/usr/local/sbin"};
    for (const char* outil : {"cupsd", "lpadmin"}) {
        if (QStandardPaths::findExecutable(outil, sbin).isEmpty()) {
            GTEST_SKIP() << outil << " is not installed: no private print spooler can run here";
        }
    }
    for (const char* outil : {"lpstat", "pdftotext"}) {
        if (QStandardPaths::findExecutable(outil).isEmpty()) {
            GTEST_SKIP() << outil << " is not installed: the printed job cannot be read back";
        }
    }
    const QString base = BaseTemporaire();
    if (base.isEmpty()) {
        GTEST_SKIP() << "no temporary folder the filter user can reach (" << QDir::tempPath().toStdString()
                     << " and /tmp have an ancestor closed to others)";
    }

    // mkdtemp makes it 0700; the script opens it (0755) to the filter user.
    QTemporaryDir dossier(base + "/asserv-cups-XXXXXX");
    ASSERT_TRUE(dossier.isValid()) << dossier.errorString().toStdString();
    dossier.setAutoRemove(false);
    const Spouleur spouleur{dossier.path()};
    const QString sortie = dossier.filePath("sortie/page.pdf");
    const QString socket = dossier.filePath("cups.sock");
    const auto demarrage = Executer("bash", {Script(), "demarrer", dossier.path(), NomFile, sortie});
    if (demarrage.code == 77) {
        GTEST_SKIP() << "the private print spooler would not start here:\n" << demarrage.sortie.toStdString();
    }
    ASSERT_EQ(demarrage.code, 0) << demarrage.sortie.toStdString();

    QProcessEnvironment env;
    env.insert("CUPS_SERVER", socket);
    const auto enfant = RelancerCeTest(env);
    ASSERT_EQ(enfant.code, 0) << enfant.sortie.toStdString();
    ASSERT_TRUE(enfant.sortie.contains("[  PASSED  ] 1 test")) << enfant.sortie.toStdString();

    // The spooler works on its own time: wait for the job to be completed.
    QElapsedTimer chrono;
    chrono.start();
    QString termines;
    QString erreurs;
    while (chrono.elapsed() < 30000) {
        termines = Executer("lpstat", {"-W", "completed", "-o", NomFile}, env).sortie;
        if (termines.contains(QString(NomFile) + "-1")) break;
        erreurs = ErreursDeTravail(dossier.path());
        if (!erreurs.isEmpty()) break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(termines.contains(QString(NomFile) + "-1"))
        << "completed: " << termines.toStdString() << "\nspooler errors:\n" << erreurs.toStdString();

    const QString tous = Executer("lpstat", {"-W", "all", "-o", NomFile}, env).sortie;
    EXPECT_EQ(tous.trimmed().split('\n').size(), 1) << "the abandoned job never reached the queue:\n"
                                                     << tous.toStdString();

    ASSERT_TRUE(QFileInfo::exists(sortie));
    const QString texte = Executer("pdftotext", {sortie, "-"}).sortie;
    EXPECT_TRUE(texte.contains("Consigne: Echelon(amplitude:5.00)")) << texte.toStdString();
    EXPECT_FALSE(texte.contains("abandon"));

    QFile journal(dossier.filePath("log/page_log"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(TitreTravail)) << "the job carries the printer's title";
}

}  // namespace
