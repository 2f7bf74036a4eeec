/*
 * Prints through the application's printer layer to a private CUPS queue and reads the result
 * back. The parent starts the spooler and runs this same test in a child whose environment points
 * to it. Once the child has printed one job and abandoned another, the parent waits for the
 * spooler, then checks the job list, the text of the output and the page log.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include "platform/printer.h"
#include "support/sousprocessus.h"
#include "support/spouleur.h"

namespace {

constexpr const char* NomFile = "essai";
constexpr const char* TitreTravail = "Essai d'impression";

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
    // The right edge is at 577 points and the left margin takes 18, leaving 559. At 600 dots per
    // inch that is 559 * 600 / 72 = 4658.33, rounded to 4658; the height, 806 points, gives 6717.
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
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed: the printed job cannot be read back";
    }
    SpouleurPrive spouleur;
    // An empty string means the spooler started; otherwise it holds the reason, shown as the skip
    // message.
    const QString refus = spouleur.Demarrer(NomFile);
    if (!refus.isEmpty()) GTEST_SKIP() << refus.toStdString();
    const QProcessEnvironment env = spouleur.Environnement();
    ASSERT_TRUE(ReussiEnSousProcessus(env));

    // The spooler works on its own time: wait for the job to be completed.
    ASSERT_TRUE(spouleur.AttendrePremierTravail());

    // "-W all" lists completed jobs along with pending ones; without it the finished job would be
    // missing. Each job takes one line.
    const QString tous = Executer("lpstat", {"-W", "all", "-o", NomFile}, env).sortie;
    EXPECT_EQ(tous.trimmed().split('\n').size(), 1) << "the abandoned job never reached the queue:\n"
                                                     << tous.toStdString();

    ASSERT_TRUE(QFileInfo::exists(spouleur.Sortie()));
    // The "-" sends the extracted text to standard output, where it is captured.
    const QString texte = Executer("pdftotext", {spouleur.Sortie(), "-"}).sortie;
    EXPECT_TRUE(texte.contains("Consigne: Echelon(amplitude:5.00)")) << texte.toStdString();
    EXPECT_FALSE(texte.contains("abandon"));

    QFile journal(spouleur.JournalDesPages());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(TitreTravail)) << "the job carries the printer's title";
}

}  // namespace
