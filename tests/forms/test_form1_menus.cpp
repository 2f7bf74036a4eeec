/*
 * Triggers the main form's menu entries and shape buttons and compares the fields, captions,
 * panels and enabled states that result with expected tables. The table rows hold pointers to
 * members of TForm1, so one test body serves every row and applies it to the fixture's window with
 * ->*. Menu choices go through QAction::trigger and shapes through a click. Plain tests at the end
 * of each part cover repeated choices and a cancelled quit.
 */
#include "test_form1.h"

#include <QAction>

#include <string>
#include <vector>

namespace {

// One choice of a mode menu: what comes before it (to enable its entry), the
// entry, then the keyword, the caption and the states of the menu's entries.
struct ChoixMenu {
    // Also becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* nom;
    // Triggered in order before the entry under test. The "fermee" row, for example, goes through
    // ouverte1 first, then ferme1.
    std::vector<QAction* TForm1::*> avant;
    QAction* TForm1::*entree;
    std::string TForm1::*champ;
    const char* valeur;
    QLabel* TForm1::*libelle;
    const char* texte;
    std::vector<std::pair<QAction* TForm1::*, bool>> etats;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the row as raw bytes.
void PrintTo(const ChoixMenu& r, std::ostream* os) { *os << r.nom; }

class Form1Menus : public Form1Test, public ::testing::WithParamInterface<ChoixMenu> {};

TEST_P(Form1Menus, MotCleLegendeEtEntrees) {
    const ChoixMenu& c = GetParam();
    // QAction::trigger does nothing on a disabled action, so an entry that is the current choice
    // has to be released by another one first.
    for (auto a : c.avant) (fenetre->*a)->trigger();
    (fenetre->*c.entree)->trigger();
    EXPECT_EQ(fenetre->*c.champ, c.valeur);
    EXPECT_EQ((fenetre->*c.libelle)->text(), QString::fromUtf8(c.texte));
    // The chosen entry must be disabled and its neighbours in the same menu enabled, which makes
    // each menu behave as an exclusive choice.
    for (const auto& [action, actif] : c.etats) EXPECT_EQ((fenetre->*action)->isEnabled(), actif);
}

using F = TForm1;
// "positionPuisVitesse" ends with the same expectations as "vitesse" but arrives from the other
// type, so it proves that a switch back also restores the entries.
INSTANTIATE_TEST_SUITE_P(
    Choix, Form1Menus,
    ::testing::Values(
        ChoixMenu{"vitesse", {}, &F::vitessesystmenaturellementstable1, &F::TypeRegulation, "vitesse", &F::Label16,
                  "Régulation de vitesse de moteur CC",
                  {{&F::vitessesystmenaturellementstable1, false}, {&F::positionsystmenaturellementinstable1, true}}},
        ChoixMenu{"position", {}, &F::positionsystmenaturellementinstable1, &F::TypeRegulation, "position",
                  &F::Label16, "Régulation de position de moteur CC",
                  {{&F::vitessesystmenaturellementstable1, true}, {&F::positionsystmenaturellementinstable1, false}}},
        ChoixMenu{"positionPuisVitesse", {&F::positionsystmenaturellementinstable1},
                  &F::vitessesystmenaturellementstable1, &F::TypeRegulation, "vitesse", &F::Label16,
                  "Régulation de vitesse de moteur CC",
                  {{&F::vitessesystmenaturellementstable1, false}, {&F::positionsystmenaturellementinstable1, true}}},
        ChoixMenu{"ouverte", {}, &F::ouverte1, &F::Boucle, "Ouv", &F::Label9, "Boucle ouverte",
                  {{&F::ouverte1, false}, {&F::ferme1, true}}},
        ChoixMenu{"fermee", {&F::ouverte1}, &F::ferme1, &F::Boucle, "fermée", &F::Label9, "Boucle fermée",
                  {{&F::ouverte1, true}, {&F::ferme1, false}}},
        ChoixMenu{"faible", {}, &F::faible1, &F::Inertie, "faible", &F::Label8, "Inertie faible",
                  {{&F::faible1, false}, {&F::moyenne1, true}, {&F::forte1, true}}},
        ChoixMenu{"moyenne", {&F::forte1}, &F::moyenne1, &F::Inertie, "moyenne", &F::Label8, "Inertie moyenne",
                  {{&F::faible1, true}, {&F::moyenne1, false}, {&F::forte1, true}}},
        ChoixMenu{"forte", {&F::faible1}, &F::forte1, &F::Inertie, "forte", &F::Label8, "Inertie forte",
                  {{&F::faible1, true}, {&F::moyenne1, true}, {&F::forte1, false}}}),
    [](const ::testing::TestParamInfo<ChoixMenu>& i) { return std::string(i.param.nom); });

// A disabled entry cannot be chosen again.
TEST_F(Form1Test, EntreeDuChoixCourantInactive) {
    // The table reaches these two entries only after another choice. Here they are triggered
    // straight away, and the inertia caption must still read medium.
    fenetre->moyenne1->trigger();
    fenetre->ferme1->trigger();
    EXPECT_EQ(fenetre->Label8->text(), "Inertie moyenne");
    fenetre->faible1->trigger();
    // The first trigger disabled the entry, so this one must leave the keyword and the state as
    // they are.
    fenetre->faible1->trigger();
    EXPECT_EQ(fenetre->Inertie, "faible");
    EXPECT_FALSE(fenetre->faible1->isEnabled());
}

struct ChoixForme {
    const char* nom;
    QPushButton* TForm1::*bouton;
    const char* motCle;
    const char* legende;
    // True expects Panel11 shown and Panel14 hidden, false the reverse.
    bool panneauPeriodique;
};
void PrintTo(const ChoixForme& r, std::ostream* os) { *os << r.nom; }

class Form1Formes : public Form1Test, public ::testing::WithParamInterface<ChoixForme> {};

TEST_P(Form1Formes, PanneauEtLegende) {
    const ChoixForme& c = GetParam();
    Taper(fenetre->Edit4, "0.3");
    Taper(fenetre->Edit6, "4");
    Taper(fenetre->Edit7, "2");
    // Clicked before Edit5 is filled because this button writes 5 into that box and would wipe out
    // the 6.5. In the "Echelon" row the same button is clicked a second time, which turns 6.5 back
    // into 5.
    Cliquer(fenetre->Button1);
    Taper(fenetre->Edit5, "6.5");
    Cliquer(fenetre->*c.bouton);
    EXPECT_EQ(fenetre->FormeConsigne, c.motCle);
    EXPECT_EQ(fenetre->Panel15->text(), QString::fromUtf8(c.legende));
    // isVisible is true only when the parents are shown too, so this needs the form to be on the
    // screen.
    EXPECT_EQ(fenetre->Panel11->isVisible(), c.panneauPeriodique);
    EXPECT_EQ(fenetre->Panel14->isVisible(), !c.panneauPeriodique);
    // Only "Echelon" writes a box, and it writes the step height back to 5.
    EXPECT_EQ(fenetre->Edit5->text(), c.panneauPeriodique ? "6.5" : "5");
    EXPECT_EQ(fenetre->Edit4->text(), "0.3");
    EXPECT_EQ(fenetre->Edit6->text(), "4");
    EXPECT_EQ(fenetre->Edit7->text(), "2");
    // Nothing is read: the settings keep their values of creation.
    EXPECT_EQ(fenetre->Frequence, 0.01L);
    EXPECT_EQ(fenetre->ValeurMoyenne, 0);
    EXPECT_EQ(fenetre->AmplitudeEchelon, 0);
}

// Captions are compared exactly, including the space that ends the sine one.
INSTANTIATE_TEST_SUITE_P(
    Boutons, Form1Formes,
    ::testing::Values(ChoixForme{"Echelon", &F::Button1, "echelon", "Consigne: Echelon", false},
                      ChoixForme{"Sinusoide", &F::Button2, "sin", "Consigne: Sinusoïde ", true},
                      ChoixForme{"Triangle", &F::Button3, "triang", "Consigne: Triangle", true},
                      ChoixForme{"Carre", &F::Button4, "carr", "Consigne: Carré", true}),
    [](const ::testing::TestParamInfo<ChoixForme>& i) { return std::string(i.param.nom); });

TEST_F(Form1Test, QuitterDemandeLaFermeture) {
    // The answer is prepared before the trigger because the confirmation is asked and answered
    // within that call.
    JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
    fenetre->quitter1->trigger();
    ASSERT_EQ(JournalBoites::Instance().Textes(TypeBoite::Confirmation).size(), 1u);
    EXPECT_TRUE(fenetre->isVisible());
}

}  // namespace
