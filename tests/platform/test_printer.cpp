/*
 * Checks printing by producing real PDF files and reading them back with pdftotext, pdftohtml and
 * pdfinfo. The tests share the one object behind Printer(), so the fixture points it at a fresh
 * temporary file and resets its settings before each test, and closes any open job afterwards.
 * Jobs go through BeginDoc, drawing on the canvas, then EndDoc or Abort. The dialog is tested
 * twice, with answers queued in JournalBoites and with the real Qt dialog driven by a timer. The
 * case without any printer runs in a child process.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <ostream>

#include "core/exceptions.h"
#include "platform/printer.h"
#include "support/boites.h"
#include "support/sousprocessus.h"

namespace {

struct Mot {
    QString texte;
    double xMin, yMin, xMax, yMax;  // points, from the top-left corner of the paper
};

// Gives one entry per word, not per TextOut call, so the tests print texts without spaces. If the
// tool fails nothing matches and the result is empty, which is why callers check the size before
// indexing.
std::vector<Mot> MotsDuPdf(const QString& pdf) {
    const auto r = Executer("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Mot> mots;
    static const QRegularExpression motif(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = motif.globalMatch(r.sortie); it.hasNext();) {
        const auto m = it.next();
        // Group 5 is the text and groups 1 to 4 the coordinates; the order here follows the fields
        // of Mot.
        mots.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
    }
    return mots;
}

// Font sizes and families as the PDF states them for its texts.
QString PolicesDuPdf(const QString& pdf) { return Executer("pdftohtml", {"-xml", "-i", "-zoom", "1", "-stdout", pdf}).sortie; }

QString InfoPdf(const QString& pdf) { return Executer("pdfinfo", {pdf}).sortie; }

class Impression : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test prints to an
        // unusable path.
        ASSERT_TRUE(dossier_.isValid());
        chemin_ = dossier_.filePath("page.pdf");
        Printer()->ImprimerVersPdf(chemin_);
        Printer()->SetOrientation(poPortrait);
        // The canvas belongs to the shared printer, so a font set by an earlier test would
        // otherwise carry over.
        Printer()->Canvas().Font = TCanvasFont{};
        JournalBoites::Instance().Vider();
    }
    void TearDown() override {
        // A test that stops on a failed ASSERT can leave its job open, and the next SetUp would
        // then be refused when it sets the orientation.
        if (Printer()->Printing()) Printer()->Abort();
        Printer()->Title.clear();
        JournalBoites::Instance().Vider();
    }
    QTemporaryDir dossier_;
    QString chemin_;
};

TEST_F(Impression, TextOutCoinHautGaucheAuPointEnArial10) {
    TPrinter& p = *Printer();
    p.BeginDoc();
    p.Canvas().Font.Name = "Arial";
    p.Canvas().Font.Size = 10;
    p.Canvas().Font.Style = 0;
    const int res = p.Resolution();
    // In printer pixels and measured from the paper's corner, so left() and top() are the margins
    // to subtract later.
    const QRect zone = p.QtPrinter().pageLayout().paintRectPixels(res);
    struct Texte {
        QString mot;
        int x, y;
    };
    // Each text is a single word, so texts and extracted words can be matched by index.
    const std::vector<Texte> textes = {{"Consigne", 48, 68}, {"Retour", 600, 118}, {"Kp:1.000", 1200, 2500}};
    for (const auto& t : textes) p.Canvas().TextOut(t.x, t.y, t.mot);
    p.EndDoc();
    ASSERT_TRUE(QFileInfo::exists(chemin_));

    const auto mots = MotsDuPdf(chemin_);
    ASSERT_EQ(mots.size(), textes.size());
    for (std::size_t i = 0; i < textes.size(); ++i) {
        SCOPED_TRACE(textes[i].mot.toStdString());
        EXPECT_EQ(mots[i].texte, textes[i].mot);
        // Back to printer pixels, relative to the printable area.
        const double x = mots[i].xMin * res / 72.0 - zone.left();
        // yMin is the top of the word's box, so this holds y to the top of the text and not its
        // baseline. At 300 dpi, y = 68 lies 68 * 72 / 300 = 16.32 points below the top margin, and
        // the tolerance of 2 pixels is 0.48 point.
        const double y = mots[i].yMin * res / 72.0 - zone.top();
        EXPECT_NEAR(x, textes[i].x, 2.0);
        EXPECT_NEAR(y, textes[i].y, 2.0);
    }
    const QString polices = PolicesDuPdf(chemin_);
    // Liberation Sans is accepted because it commonly replaces Arial, with the same metrics, where
    // Arial is not installed. With zoom 1 the size is given in points.
    EXPECT_TRUE(polices.contains(QRegularExpression(R"re(<fontspec id="\d+" size="10" family="[^"]*(Arial|Liberation ?Sans))re")))
        << polices.toStdString();
}

TEST_F(Impression, StyleDePoliceAppliqueAuTexte) {
    TPrinter& p = *Printer();
    p.BeginDoc();
    p.Canvas().Font.Style = fsBold;
    p.Canvas().TextOut(100, 100, "Gras");
    p.EndDoc();
    const QString polices = PolicesDuPdf(chemin_);
    EXPECT_TRUE(polices.contains(QRegularExpression(R"re(font="\d+"><b>Gras</b>)re"))) << polices.toStdString();
}

TEST_F(Impression, ZoneImprimableEnPixelsDImprimante) {
    TPrinter& p = *Printer();
    const QRect zone = p.QtPrinter().pageLayout().paintRectPixels(p.Resolution());
    EXPECT_EQ(p.PageWidth(), zone.width());
    EXPECT_EQ(p.PageHeight(), zone.height());
    EXPECT_EQ(p.Resolution(), 300);
    EXPECT_LT(p.PageWidth(), p.PageHeight());
}

TEST_F(Impression, OrientationChangeeEtRendue) {
    TPrinter& p = *Printer();
    EXPECT_EQ(p.Orientation(), poPortrait);
    const int largeur = p.PageWidth();
    const int hauteur = p.PageHeight();
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.Orientation(), poLandscape);
    // The printable area must swap its sides exactly, margins included.
    EXPECT_EQ(p.PageWidth(), hauteur);
    EXPECT_EQ(p.PageHeight(), largeur);

    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "paysage");
    p.EndDoc();
    const auto taille = QRegularExpression(R"re(Page size:\s+([\d.]+) x ([\d.]+))re").match(InfoPdf(chemin_));
    ASSERT_TRUE(taille.hasMatch());
    // Checks the page in the file itself, as the printer's own answers could change without the
    // job following them.
    EXPECT_GT(taille.captured(1).toDouble(), taille.captured(2).toDouble());

    p.SetOrientation(poPortrait);
    EXPECT_EQ(p.Orientation(), poPortrait);
    EXPECT_EQ(p.PageWidth(), largeur);
    EXPECT_EQ(p.PageHeight(), hauteur);
}

TEST_F(Impression, LeTitreDevientCeluiDuTravail) {
    TPrinter& p = *Printer();
    p.Title = "Aide";
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "x");
    p.EndDoc();
    // The newline in the pattern rejects a longer title that merely starts with Aide.
    EXPECT_TRUE(InfoPdf(chemin_).contains(QRegularExpression("Title:\\s+Aide\n"))) << InfoPdf(chemin_).toStdString();
}

TEST_F(Impression, NouvellePage) {
    TPrinter& p = *Printer();
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "un");
    p.NewPage();
    p.Canvas().TextOut(10, 10, "deux");
    p.EndDoc();
    EXPECT_TRUE(InfoPdf(chemin_).contains(QRegularExpression("Pages:\\s+2\n")));
}

TEST_F(Impression, AbortNeLaisseAucunTravail) {
    TPrinter& p = *Printer();
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "abandon");
    EXPECT_TRUE(p.Printing());
    p.Abort();
    EXPECT_FALSE(p.Printing());
    EXPECT_FALSE(QFileInfo::exists(chemin_));
    // Looks at the whole directory, so a temporary file beside the target would be noticed too.
    EXPECT_TRUE(QDir(dossier_.path()).entryList(QDir::Files).isEmpty()) << "no work file left behind";

    // The printer is usable again, and an abandoned job does not touch the last page.
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "suivant");
    p.EndDoc();
    p.BeginDoc();
    p.Canvas().TextOut(10, 10, "abandon");
    p.Abort();
    const auto mots = MotsDuPdf(chemin_);
    ASSERT_EQ(mots.size(), 1u);
    // The aborted second job must leave the finished PDF as it was; a job writing straight into
    // that file would lose this word.
    EXPECT_EQ(mots[0].texte, "suivant");
}

TEST_F(Impression, DebutImpossibleSignale) {
    TPrinter& p = *Printer();
    // The directory "absent" is never created, so the output file cannot be opened.
    p.ImprimerVersPdf(dossier_.filePath("absent/page.pdf"));
    try {
        p.BeginDoc();
        FAIL() << "no refusal";
    } catch (const EPrinter& e) {
        EXPECT_EQ(std::string(e.what()), "Imprimante sélectionnée incorrecte");
    }
    // A failed start must not count as an open job, or later calls would be refused.
    EXPECT_FALSE(p.Printing());
}

TEST_F(Impression, PendantUnTravailLesReglagesSontRefuses) {
    TPrinter& p = *Printer();
    p.BeginDoc();
    // Turns the outcome into a string: the text of the EPrinter, or "(accepted)" if nothing was
    // thrown. Other exceptions pass through and fail the test.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const EPrinter& e) {
            return std::string(e.what());
        }
        return std::string("(accepted)");
    };
    EXPECT_EQ(message([&] { p.BeginDoc(); }), "Impression en cours");
    EXPECT_EQ(message([&] { p.SetOrientation(poLandscape); }), "Impression en cours");
    EXPECT_TRUE(p.Printing());
    p.Canvas().TextOut(10, 10, "continue");
    p.EndDoc();
    EXPECT_EQ(MotsDuPdf(chemin_).size(), 1u);
}

// The print dialog goes through the seam; a confirmation while a job is under
// way is refused and the job goes on.
struct CasDialogue {
    const char* nom;
    bool travailEnCours;
    ReponseBoite reponse;
    const char* refus;  // nullptr: no refusal
    bool resultat;
};

void PrintTo(const CasDialogue& cas, std::ostream* os) { *os << cas.nom; }

class DialogueImpression : public Impression, public ::testing::WithParamInterface<CasDialogue> {};

TEST_P(DialogueImpression, ReponseEtRefus) {
    const auto& cas = GetParam();
    // This job is left open on purpose; the fixture's TearDown aborts it.
    if (cas.travailEnCours) Printer()->BeginDoc();
    JournalBoites::Instance().Repondre(cas.reponse);
    TPrintDialog dialogue;
    std::string refus;
    bool resultat = false;
    try {
        resultat = dialogue.Execute();
    } catch (const EPrinter& e) {
        refus = e.what();
    }
    // One box is recorded even in the refused case, so the refusal comes after the answer and not
    // before the dialog.
    ASSERT_EQ(JournalBoites::Instance().Boites().size(), 1u);
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].type, TypeBoite::DialogueImpression);
    EXPECT_EQ(refus, cas.refus ? cas.refus : "");
    EXPECT_EQ(resultat, cas.resultat);
    // The dialog neither starts nor ends a job. For ConfirmePendantUnTravail, Execute throws,
    // resultat keeps its initial false and Printing() stays true.
    EXPECT_EQ(Printer()->Printing(), cas.travailEnCours);
}

INSTANTIATE_TEST_SUITE_P(
    Reponses, DialogueImpression,
    ::testing::Values(CasDialogue{"Confirme", false, ReponseBoite::OK, nullptr, true},
                      CasDialogue{"Annule", false, ReponseBoite::Annuler, nullptr, false},
                      CasDialogue{"ConfirmePendantUnTravail", true, ReponseBoite::OK, "Impression en cours", false},
                      CasDialogue{"AnnulePendantUnTravail", true, ReponseBoite::Annuler, nullptr, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// With no responder the real dialog works on the shared printer, offering
// neither a page range, a selection nor printing to a file.
struct CasVraiDialogue {
    const char* nom;
    bool confirmer;
};

void PrintTo(const CasVraiDialogue& cas, std::ostream* os) { *os << cas.nom; }

class VraiDialogue : public Impression, public ::testing::WithParamInterface<CasVraiDialogue> {
protected:
    void SetUp() override {
        Impression::SetUp();
        // Removes the responder that answers in place of the dialogs and keeps it for TearDown.
        // Without that restoration, later tests would open real modal boxes and block.
        ancien_ = DefinirRepondeur({});
    }
    void TearDown() override {
        DefinirRepondeur(ancien_);
        Impression::TearDown();
    }
    RepondeurBoite ancien_;
};

TEST_P(VraiDialogue, SurLImprimantePartagee) {
    bool vu = false;
    QPrinter* imprimanteDuDialogue = nullptr;
    // They start as true so that the checks for false pass only if the probe really read the
    // options.
    bool fichier = true, selection = true, pages = true;
    QStringList boutons;
    QTimer sonde;
    // Execute blocks in the dialog's own event loop, where timers still fire, so this probe can
    // inspect the dialog and close it from inside.
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // A tick may come before the dialog is active, and vu keeps a later one from handling it
        // twice.
        if (!d || vu) return;
        vu = true;
        imprimanteDuDialogue = d->printer();
        fichier = d->testOption(QAbstractPrintDialog::PrintToFile);
        selection = d->testOption(QAbstractPrintDialog::PrintSelection);
        pages = d->testOption(QAbstractPrintDialog::PrintPageRange);
        // Button texts carry an & marking the keyboard shortcut, which would defeat the
        // comparison.
        for (auto* b : d->findChildren<QAbstractButton*>()) boutons << b->text().remove('&');
        if (GetParam().confirmer) {
            d->accept();
        } else {
            d->reject();
        }
    });
    sonde.start(10);
    const bool resultat = TPrintDialog().Execute();
    ASSERT_TRUE(vu);
    EXPECT_EQ(resultat, GetParam().confirmer);
    // Compares addresses: the dialog must work on the shared QPrinter itself, so that its choices
    // apply to the next job.
    EXPECT_EQ(imprimanteDuDialogue, &Printer()->QtPrinter());
    EXPECT_FALSE(fichier);
    EXPECT_FALSE(selection);
    EXPECT_FALSE(pages);
    EXPECT_TRUE(boutons.contains("Imprimer")) << "in French: " << boutons.join(", ").toStdString();
    EXPECT_TRUE(boutons.contains("Annuler")) << boutons.join(", ").toStdString();

    // Whatever the dialog did to the printer, the next job still comes out.
    Printer()->BeginDoc();
    Printer()->Canvas().TextOut(10, 10, "apres");
    Printer()->EndDoc();
    const auto mots = MotsDuPdf(chemin_);
    ASSERT_EQ(mots.size(), 1u);
    EXPECT_EQ(mots[0].texte, "apres");
}

INSTANTIATE_TEST_SUITE_P(Reponses, VraiDialogue,
                         ::testing::Values(CasVraiDialogue{"Confirme", true}, CasVraiDialogue{"Annule", false}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Printing from the help viewer, which stays in front of the other windows:
// the dialog must open in front of it, not out of sight behind it.
TEST_F(VraiDialogue, DevantUneFenetreQuiResteDevant) {
    QWidget visionneuse;
    visionneuse.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    visionneuse.show();
    bool vu = false;
    bool devant = false;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d || vu) return;
        vu = true;
        // The flag has to be on the dialog itself, since a normal window would open beneath one
        // that stays on top.
        devant = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        d->reject();
    });
    sonde.start(10);
    EXPECT_FALSE(TPrintDialog().Execute());
    ASSERT_TRUE(vu);
    EXPECT_TRUE(devant);
}

// With no spooler to answer and no PDF output there is no printer at all. The
// check runs in a process of its own whose spooler address leads nowhere, so the
// machine's own printers do not matter.
TEST(SansImprimante, DialogueRefuseSansRienMontrer) {
    // The parent only launches this same test again and reports its result; the child finds the
    // marker variable set and goes on to the checks below.
    if (!EnSousProcessus()) {
        QTemporaryDir dossier;
        QProcessEnvironment env;
        // A path inside the new directory where no socket is ever created, so no spooler can
        // answer.
        env.insert("CUPS_SERVER", dossier.filePath("aucun-spouleur.sock"));
        EXPECT_TRUE(ReussiEnSousProcessus(env));
        return;
    }
    // There is no fixture here, so the journal is emptied by hand, and no PDF output is set.
    JournalBoites::Instance().Vider();
    TPrinter& p = *Printer();
    EXPECT_FALSE(p.ImprimanteDisponible());
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const EPrinter& e) {
            return std::string(e.what());
        }
        return std::string("(accepted)");
    };
    EXPECT_EQ(message([] { TPrintDialog().Execute(); }), "Aucune imprimante par défaut sélectionnée");
    // Unlike the refusal during a job, this one comes before the dialog is requested, so nothing
    // is recorded.
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty()) << "nothing shown";
    EXPECT_EQ(message([&] { p.Orientation(); }), "Opération non supportée par l'imprimante sélectionnée");
    EXPECT_EQ(message([&] { p.BeginDoc(); }), "Imprimante sélectionnée incorrecte");
    EXPECT_FALSE(p.Printing());
}

}  // namespace
