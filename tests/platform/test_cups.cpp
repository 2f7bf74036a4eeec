/*
 * Prints a job through the program's printer layer to a private CUPS spooler and checks what comes
 * out. The test runs in two processes: the parent starts the spooler with a shell script, then
 * launches the same test again as a child with CUPS_SERVER set to the private socket, and the
 * child only prints. The parent then waits on the queue and reads the PDF and the page log. A
 * temporary directory holds the socket, the output and the log, and must outlive the spooler.
 */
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

QString DossierDeConstruction() {
    const QString binaire = qEnvironmentVariable("ASSERV_BINARY_DIR");
    return binaire.isEmpty() ? QDir::currentPath() : binaire;
}

// Stops the private spooler however the test ends.
struct Spouleur {
    QString dossier;
    ~Spouleur() { Executer("bash", {Script(), "arreter", dossier}); }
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
    // A4 is 595 by 842 points, so the right and bottom margins fall at 577 and 824. At 600 dots
    // per inch the width would be 559 * 600 / 72 = 4658.3, rounded to 4658 pixels.
    EXPECT_EQ(p.PageWidth(), qRound((577 - 18) * res / 72.0));
    EXPECT_EQ(p.PageHeight(), qRound((824 - 18) * res / 72.0));

    p.Title = TitreTravail;
    p.BeginDoc();
    p.Canvas().Font = TCanvasFont{};
    p.Canvas().TextOut(p.PageWidth() / 10, p.PageHeight() / 10, "Consigne: Echelon(amplitude:5.00)");
    p.EndDoc();
    EXPECT_FALSE(p.Printing());

    // The parent relies on this second job leaving no trace: one job in the queue listing, and no
    // "abandon" in the PDF.
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "abandon");
    p.Abort();
    EXPECT_FALSE(p.Printing());
}

TEST(FileDImpression, TravailImprimeParUnSpouleurPrive) {
    // The child must branch off first, or it would start a spooler and launch a child of its own.
    if (EnSousProcessus()) {
        ImprimerSurLaFile();
        return;
    }
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin", "/usr/local/sbin"});
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin", "/usr/local/sbin"});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        GTEST_SKIP() << "cupsd or lpadmin is not installed: no private print spooler can run here";
    }

    QTemporaryDir dossier(DossierDeConstruction() + "/cups-prive-XXXXXX");
    ASSERT_TRUE(dossier.isValid());
    const QString sortie = dossier.filePath("sortie/page.pdf");
    const QString socket = dossier.filePath("cups.sock");
    // Declared after the directory, so destroyed before it: the spooler is stopped while its files
    // still exist. Declared before the start, so a start that fails halfway is also stopped.
    Spouleur spouleur{dossier.path()};
    const auto demarrage = Executer("bash", {Script(), "demarrer", dossier.path(), NomFile, sortie});
    ASSERT_EQ(demarrage.code, 0) << demarrage.sortie.toStdString();

    QProcessEnvironment env;
    env.insert("CUPS_SERVER", socket);
    const auto enfant = RelancerCeTest(env);
    ASSERT_EQ(enfant.code, 0) << enfant.sortie.toStdString();
    // Exit code 0 is not enough, since a run that skips the test or matches none also ends with 0.
    ASSERT_TRUE(enfant.sortie.contains("[  PASSED  ] 1 test")) << enfant.sortie.toStdString();

    // The spooler works on its own time: wait for the job to be completed.
    QElapsedTimer chrono;
    chrono.start();
    QString termines;
    // CUPS names a job by queue and number, so the first job on this new queue is essai-1. The
    // listing is polled about every 100 ms for up to 30 seconds.
    while (chrono.elapsed() < 30000) {
        termines = Executer("lpstat", {"-W", "completed", "-o", NomFile}, env).sortie;
        if (termines.contains(QString(NomFile) + "-1")) break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(termines.contains(QString(NomFile) + "-1")) << termines.toStdString();

    const QString tous = Executer("lpstat", {"-W", "all", "-o", NomFile}, env).sortie;
    // Empty output would also split into one item, so this count relies on the check above that
    // essai-1 exists.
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
