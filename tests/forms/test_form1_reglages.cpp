/*
 * Checks how text typed into the form's boxes becomes settings. The first tests call
 * LireCorrecteurs for the gains or LireConsigne for the setpoint directly and look at the stored
 * value, the corrected text and the period derived from the frequency. The last suite goes through
 * the "Début" button instead, so that a reading error ends in the box journal, and checks that the
 * form stays as it was before a run. FormeConsigne decides which setpoint boxes are read, so the
 * tests set it, or click a shape, before reading.
 */
#include "test_form1.h"

#include <string>

namespace {

using F = TForm1;

// One setting typed into its box and read: the stored value and the box's text afterwards.
struct Lecture {
    const char* nom;
    const char* forme;  // "" reads the gains, otherwise the setpoint of that shape
    QLineEdit* TForm1::*boite;
    const char* tape;
    Extended TForm1::*champ;
    Extended attendu;
    // The text changes only when the value was out of range: "2.5" becomes "2", while "2.00"
    // equals the bound and stays "2.00".
    const char* texteApres;
};
void PrintTo(const Lecture& r, std::ostream* os) { *os << r.nom; }

class Form1Lecture : public Form1Test, public ::testing::WithParamInterface<Lecture> {};

TEST_P(Form1Lecture, BorneEtTexteReecrit) {
    const Lecture& l = GetParam();
    Taper(fenetre->*l.boite, QString::fromUtf8(l.tape));
    // std::string is needed for a comparison of contents, as forme is a plain pointer.
    if (std::string(l.forme).empty()) {
        fenetre->LireCorrecteurs();
    } else {
        // Assigned directly instead of clicking the shape's button, because the "Echelon" button
        // would write 5 over the text typed into Edit5.
        fenetre->FormeConsigne = l.forme;
        fenetre->LireConsigne();
    }
    // The equality is exact, so fractional expectations carry the L suffix. A double 0.1 differs
    // from 0.1L wherever Extended is wider than double.
    EXPECT_EQ(fenetre->*l.champ, l.attendu);
    EXPECT_EQ((fenetre->*l.boite)->text(), QString::fromUtf8(l.texteApres));
}

// The rows fix the bounds: Kp and Ki run from 0 to 2, Kd stops at 1, the frequency at 2, the mean
// at 7, the amplitude at 3, and the step runs from 0 to 7. A frequency of 0.005 is accepted
// unchanged, so small positive values are not raised to a minimum.
INSTANTIATE_TEST_SUITE_P(
    Bornes, Form1Lecture,
    ::testing::Values(
        Lecture{"KpAuDessus", "", &F::Edit1, "2.5", &F::Kp, 2, "2"},
        Lecture{"KpNegatif", "", &F::Edit1, "-1", &F::Kp, 0, "0"},
        Lecture{"KpEgalBorne", "", &F::Edit1, "2.00", &F::Kp, 2, "2.00"},
        Lecture{"KpZero", "", &F::Edit1, "0", &F::Kp, 0, "0"},
        Lecture{"KpDansLaPlage", "", &F::Edit1, "0.75", &F::Kp, 0.75L, "0.75"},
        Lecture{"KpBlancsAutour", "", &F::Edit1, "  1.5  ", &F::Kp, 1.5L, "  1.5  "},
        Lecture{"KpExposant", "", &F::Edit1, "1e-1", &F::Kp, 0.1L, "1e-1"},
        Lecture{"KdAuDessus", "", &F::Edit2, "1.2", &F::Kd, 1, "1"},
        Lecture{"KiAuDessus", "", &F::Edit3, "3", &F::Ki, 2, "2"},
        Lecture{"KiNegatif", "", &F::Edit3, "-0.001", &F::Ki, 0, "0"},
        Lecture{"FrequenceAuDessus", "sin", &F::Edit4, "3", &F::Frequence, 2, "2"},
        Lecture{"FrequenceSousLeLibelle", "triang", &F::Edit4, "0.005", &F::Frequence, 0.005L, "0.005"},
        Lecture{"MoyenneAuDessus", "carr", &F::Edit6, "8", &F::ValeurMoyenne, 7, "7"},
        Lecture{"AmplitudeAuDessus", "sin", &F::Edit7, "4", &F::Amplitude, 3, "3"},
        Lecture{"EchelonNegatif", "echelon", &F::Edit5, "-2", &F::AmplitudeEchelon, 0, "0"},
        Lecture{"EchelonAuDessus", "echelon", &F::Edit5, "9", &F::AmplitudeEchelon, 7, "7"},
        Lecture{"EchelonEgalBorne", "echelon", &F::Edit5, "7", &F::AmplitudeEchelon, 7, "7"}),
    [](const ::testing::TestParamInfo<Lecture>& i) { return std::string(i.param.nom); });

TEST_F(Form1Test, PeriodeDeLaFrequenceLue) {
    fenetre->FormeConsigne = "sin";
    Taper(fenetre->Edit4, "3");
    fenetre->LireConsigne();
    // The period comes from the corrected frequency: 3 is brought down to 2, and 1 / 2 gives 0.5,
    // not 1 / 3.
    EXPECT_EQ(fenetre->Periode, 0.5L);
    Taper(fenetre->Edit4, "0.005");
    fenetre->LireConsigne();
    // 0.005 has no exact binary form, so its inverse is compared with a tolerance. The inverses of
    // 2 and 0.25 are exact and need none.
    EXPECT_NEAR(static_cast<double>(fenetre->Periode), 200.0, 1e-12);
    Taper(fenetre->Edit4, "0.25");
    fenetre->LireConsigne();
    EXPECT_EQ(fenetre->Periode, 4.0L);
}

// Only the boxes of the chosen kind of shape are read.
TEST_F(Form1Test, SeulesLesBoitesDeLaFormeSontLues) {
    // Neither text is a number, so LireConsigne would throw if it read these boxes for a step.
    Taper(fenetre->Edit4, "abc");
    Taper(fenetre->Edit6, "x");
    Taper(fenetre->Edit5, "4");
    fenetre->FormeConsigne = "echelon";
    EXPECT_NO_THROW(fenetre->LireConsigne());
    EXPECT_EQ(fenetre->AmplitudeEchelon, 4);
    EXPECT_EQ(fenetre->Frequence, 0.01L);
    // Still the inverse of the initial frequency, 1 / 0.01, since a step recomputes no period.
    EXPECT_EQ(fenetre->Periode, 100);

    Taper(fenetre->Edit4, "0.5");
    Taper(fenetre->Edit6, "2");
    // The roles are swapped: now the step's box holds the unreadable text and the periodic boxes
    // hold valid numbers.
    Taper(fenetre->Edit5, "lettres");
    fenetre->FormeConsigne = "carr";
    EXPECT_NO_THROW(fenetre->LireConsigne());
    EXPECT_EQ(fenetre->Frequence, 0.5L);
    EXPECT_EQ(fenetre->Periode, 2);
    EXPECT_EQ(fenetre->ValeurMoyenne, 2);
    // The 4 read in the first half survives, because a periodic shape leaves the step height
    // alone.
    EXPECT_EQ(fenetre->AmplitudeEchelon, 4);
}

// "Début" with a box that cannot be read: the default error box, the settings
// read before it kept, those after it untouched, and no run.
struct Erreur {
    const char* nom;
    // Plain function pointers, to which only lambdas without captures convert. That is why the
    // fixture and the form are passed as arguments.
    void (*preparer)(Form1Test&, TForm1&);
    const char* message;
    void (*verifier)(TForm1&);
};
void PrintTo(const Erreur& r, std::ostream* os) { *os << r.nom; }

// Makes Taper public, since the lambdas of the table are not members of the fixture and could not
// call it otherwise.
class Form1Erreurs : public Form1Test, public ::testing::WithParamInterface<Erreur> {
public:
    using Form1Test::Taper;
};

TEST_P(Form1Erreurs, RapporteeEtRienNeDemarre) {
    const Erreur& e = GetParam();
    e.preparer(*this, *fenetre);
    Cliquer(fenetre->Button5);
    const auto erreurs = JournalBoites::Instance().Textes(TypeBoite::Erreur);
    // Has to be fatal, as the next line indexes the list.
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0], QString::fromUtf8(e.message));
    // Also shows that the start gave up before asking for a missing type or shape, which would
    // have been a plain message.
    EXPECT_TRUE(JournalBoites::Instance().Textes(TypeBoite::Message).empty());
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].titre, Application->Title());
    // Nothing of the run happened.
    TForm1& f = *fenetre;
    // The casts give the braced list a single element type, without which it could not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(f.Panel4), static_cast<QWidget*>(f.Panel5),
                       static_cast<QWidget*>(f.Button5)}) {
        EXPECT_TRUE(w->isEnabled());
    }
    for (QAction* a : {f.fichier1, f.analyse1, f.typedergulation1, f.boucle1, f.inertie1, f.Mthodederglage1, f.Aide1}) {
        EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(f.Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    EXPECT_EQ(f.Arret, 1);
    // An error while reading leaves the chart empty, so no record was plotted.
    EXPECT_EQ(f.Series1->Count(), 0);
    EXPECT_EQ(f.Series2->Count(), 0);
    e.verifier(f);
}

// Chooses a regulation type and the sine shape, so that the start gets as far as reading the
// periodic boxes. Rows about the gains do without it because the gains are read first.
void Periodique(Form1Test&, TForm1& f) {
    f.vitessesystmenaturellementstable1->trigger();
    QTest::mouseClick(f.Button2, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    Debut, Form1Erreurs,
    ::testing::Values(
        Erreur{"LettreApresUnGainCorrige",
               [](Form1Test&, TForm1& f) {
                   // Traces the order of reading: 5 is corrected to 2, stored and written back,
                   // then "x" fails, so the valid "1" in Edit3 is never taken and Ki stays 0.
                   Form1Erreurs::Taper(f.Edit1, "5");
                   Form1Erreurs::Taper(f.Edit2, "x");
                   Form1Erreurs::Taper(f.Edit3, "1");
               },
               "'x' n'est pas une valeur en virgule flottante correcte.",
               [](TForm1& f) {
                   EXPECT_EQ(f.Kp, 2);
                   EXPECT_EQ(f.Edit1->text(), "2");
                   EXPECT_EQ(f.Kd, 0);
                   EXPECT_EQ(f.Edit2->text(), "x");
                   EXPECT_EQ(f.Ki, 0);
               }},
        Erreur{"Virgule", [](Form1Test&, TForm1& f) { Form1Erreurs::Taper(f.Edit1, "0,5"); },
               "'0,5' n'est pas une valeur en virgule flottante correcte.",
               [](TForm1& f) { EXPECT_EQ(f.Kp, 0); }},
        Erreur{"BoiteVide", [](Form1Test&, TForm1& f) { Form1Erreurs::Taper(f.Edit3, ""); },
               "'' n'est pas une valeur en virgule flottante correcte.", [](TForm1& f) { EXPECT_EQ(f.Ki, 0); }},
        Erreur{"FrequenceEnLettres",
               [](Form1Test& t, TForm1& f) {
                   Periodique(t, f);
                   Form1Erreurs::Taper(f.Edit4, "deux");
               },
               "'deux' n'est pas une valeur en virgule flottante correcte.",
               [](TForm1& f) { EXPECT_EQ(f.Frequence, 0.01L); }},
        Erreur{"FrequenceNulle",
               [](Form1Test& t, TForm1& f) {
                   Periodique(t, f);
                   // Zero is a valid number within the range, so it is stored in Frequence. The
                   // failure comes afterwards, when the period 1 / 0 is computed, and Periode
                   // keeps its 100.
                   Form1Erreurs::Taper(f.Edit4, "0");
                   // Above the bound of 7, so a reading would have rewritten it. Finding "8"
                   // afterwards proves the box was not reached.
                   Form1Erreurs::Taper(f.Edit6, "8");
               },
               "Division par zéro en virgule flottante.",
               [](TForm1& f) {
                   EXPECT_EQ(f.Frequence, 0);
                   EXPECT_EQ(f.Periode, 100);
                   // The mean is not read after the failure.
                   EXPECT_EQ(f.ValeurMoyenne, 0);
                   EXPECT_EQ(f.Edit6->text(), "8");
               }},
        Erreur{"FrequenceNegative",
               [](Form1Test& t, TForm1& f) {
                   Periodique(t, f);
                   // Corrected to 0 and written back before the period is computed, so it ends in
                   // the same division error as a typed zero.
                   Form1Erreurs::Taper(f.Edit4, "-0.5");
               },
               "Division par zéro en virgule flottante.",
               [](TForm1& f) {
                   EXPECT_EQ(f.Edit4->text(), "0");
                   EXPECT_EQ(f.Frequence, 0);
                   EXPECT_EQ(f.Periode, 100);
               }},
        Erreur{"PeriodeHorsDePortee",
               [](Form1Test& t, TForm1& f) {
                   Periodique(t, f);
                   // Not zero in an 80-bit long double, where it is a denormal number, but its
                   // inverse of 1e4940 exceeds the largest value, about 1.19e4932. This gives an
                   // overflow instead of a division by zero.
                   Form1Erreurs::Taper(f.Edit4, "1e-4940");
               },
               "Débordement en virgule flottante.", [](TForm1& f) { EXPECT_EQ(f.Periode, 100); }}),
    [](const ::testing::TestParamInfo<Erreur>& i) { return std::string(i.param.nom); });

}  // namespace
