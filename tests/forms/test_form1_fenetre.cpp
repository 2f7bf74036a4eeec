/*
 * Checks the main window while no regulation runs: its state and texts at creation, the place of
 * its controls, its hints, gauges and menus, the layout at several sizes and the question asked on
 * quitting. Simple checks read the fixture's window directly, while the table-driven ones take one
 * row per test and reach the controls through small functions called on the current window. The
 * layout tests first go through DonnerZoneClient, which imposes a work area, has the window placed
 * in it and lets the messages run before anything is measured.
 */
#include "test_form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <vector>

#include "platform/gauge.h"

namespace {

// The whole window before any choice: values at creation and the definition's texts.
TEST_F(Form1Test, ValeursACreation) {
    TForm1& f = *fenetre;
    EXPECT_EQ(f.TypeRegulation, "");
    EXPECT_EQ(f.FormeConsigne, "");
    // Nonzero means that no run is under way; the fixture's QuandPas likewise waits for 0 before
    // it looks at the steps.
    EXPECT_EQ(f.Arret, 1);
    EXPECT_EQ(f.Attente, 45);
    EXPECT_EQ(f.Te, 50);
    EXPECT_EQ(f.Kp, 0);
    EXPECT_EQ(f.Ki, 0);
    EXPECT_EQ(f.Kd, 0);
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "0");
    EXPECT_EQ(f.Edit3->text(), "0");
    EXPECT_EQ(f.Inertie, "moyenne");
    EXPECT_EQ(f.Label8->text(), "Inertie moyenne");
    // The L suffix matters: where long double is wider than double, 0.01 and 0.01L are different
    // numbers and this exact comparison would fail. The period is its inverse, 1 / 0.01 = 100.
    EXPECT_EQ(f.Frequence, 0.01L);
    EXPECT_EQ(f.Periode, 100.0L);
    EXPECT_EQ(f.Edit4->text(), "0.01");
    EXPECT_EQ(f.Edit6->text(), "3");
    EXPECT_EQ(f.Edit7->text(), "1");
    EXPECT_EQ(f.Edit5->text(), "");
    // isHidden looks at the panel's own state, whereas a false isVisible could also come from a
    // hidden parent.
    EXPECT_TRUE(f.Panel11->isHidden());
    EXPECT_TRUE(f.Panel14->isHidden());
    EXPECT_EQ(f.Boucle, "fermée");
    EXPECT_EQ(f.Label9->text(), "Boucle fermée");
    EXPECT_EQ(f.Label16->text(), "Choisir le type de régulation!");
    EXPECT_EQ(f.Panel15->text(), "consigne ?");
    EXPECT_EQ(f.Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    EXPECT_EQ(f.Label15->text(), "");
    // These start at 0 although Edit6 and Edit7 already show 3 and 1: the texts and the numbers
    // are separate at creation.
    EXPECT_EQ(f.ValeurMoyenne, 0);
    EXPECT_EQ(f.Amplitude, 0);
    EXPECT_EQ(f.AmplitudeEchelon, 0);
    EXPECT_EQ(f.ZeroX, 0);
    EXPECT_EQ(f.ZeroY, 0);
    EXPECT_TRUE(f.SujetAide.isEmpty());
    for (const auto& canal : f.Memoire) {
        EXPECT_TRUE(std::all_of(canal.begin(), canal.end(), [](std::int32_t v) { return v == 0; }));
    }
    for (TGauge* g : {f.Gauge1, f.Gauge2, f.Gauge3, f.Gauge4}) EXPECT_EQ(g->Progress(), 0);
    for (const auto& s : f.Chart1->Series()) EXPECT_EQ(s->Count(), 0);

    // The two disabled items are the choices already in force, medium inertia and closed loop. The
    // items in the list below must be open to the user from the start.
    EXPECT_FALSE(f.moyenne1->isEnabled());
    EXPECT_FALSE(f.ferme1->isEnabled());
    for (QAction* a : {f.quitter1, f.vitessesystmenaturellementstable1, f.positionsystmenaturellementinstable1,
                       f.ouverte1, f.faible1, f.forte1, f.analyse1, f.Mthodederglage1, f.Miseenoeuvredulogiciel1,
                       f.Choixdutypedergulation1, f.Apropos1}) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
}

TEST_F(Form1Test, CadreEtLegende) {
    EXPECT_EQ(fenetre->windowTitle(),
              "Simulateur de boucle d'asservissement de moteurCC par Ludvarek (Lycée Tilmoz2, Quenvaloir)");
    const Qt::WindowFlags drapeaux = fenetre->windowFlags();
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    // Not resizable by dragging.
    EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize());

    EXPECT_EQ(fenetre->ZoneClient()->palette().color(QPalette::Window), QColor(220, 221, 193));
    EXPECT_EQ(fenetre->Panel3->palette().color(QPalette::Window), QColor(0, 187, 187));
    EXPECT_EQ(fenetre->font().pixelSize(), 13);
    EXPECT_TRUE(fenetre->font().bold());
    // These three labels depart from the window's bold font but keep its size of 13 pixels.
    for (QLabel* l : {fenetre->Label15, fenetre->Label11, fenetre->Label12}) {
        EXPECT_FALSE(l->font().bold()) << l->text().toStdString();
        EXPECT_EQ(l->font().pixelSize(), 13);
    }
}

// A fixed control of the definition: its panel, its place from the panel's
// corner, and its text where it has one.
struct Placement {
    const char* nom;
    // Functions stand here instead of pointers to widgets, because the table is built before the
    // fixture has created a window.
    QWidget* (*controle)(TForm1&);
    QWidget* (*panneau)(TForm1&);
    int x, y;
    int largeur, hauteur;  // 0: as wide or high as its text
    const char* texte;
};
void PrintTo(const Placement& r, std::ostream* os) { *os << r.nom; }

// The written return type turns labels, gauges and edit boxes into the same QWidget*, and a lambda
// without capture converts to the plain function pointer that Placement holds.
#define CTRL(n) [](TForm1& f) -> QWidget* { return f.n; }

class Form1Placement : public Form1Test, public ::testing::WithParamInterface<Placement> {};

TEST_P(Form1Placement, ALaPlaceDeLaDefinition) {
    const Placement& p = GetParam();
    QWidget* c = p.controle(*fenetre);
    QWidget* parent = p.panneau(*fenetre);
    // pos() is counted from the parent's corner, so the coordinates mean nothing unless the
    // control is in the expected panel. A wrong parent therefore ends the test here.
    ASSERT_EQ(c->parentWidget(), parent);
    EXPECT_EQ(c->pos(), QPoint(p.x, p.y));
    // A 0 in the table switches the check off, for a size that follows the text or the window.
    if (p.largeur) {
        EXPECT_EQ(c->width(), p.largeur);
    }
    if (p.hauteur) {
        EXPECT_EQ(c->height(), p.hauteur);
    }
    // The text column is read for labels alone. For a gauge or an edit box the empty string is
    // just a filler, but for Label15 it is a real expectation: the label must be empty.
    if (auto* l = qobject_cast<QLabel*>(c)) {
        EXPECT_EQ(l->text(), QString::fromUtf8(p.texte));
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        EXPECT_EQ(e->size(), QSize(121, 24));
    }
}

// Gauge1 and Gauge2 have a height of 0 here because they grow with the window; Form1Reglages
// checks their height. The lambda at the end uses the control's name as the test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Definition, Form1Placement,
    ::testing::Values(
        Placement{"Label11", CTRL(Label11), CTRL(Panel8), 32, 1, 0, 0, "Consigne"},
        Placement{"Gauge3", CTRL(Gauge3), CTRL(Panel8), 2, 19, 121, 121, ""},
        Placement{"Gauge4", CTRL(Gauge4), CTRL(Panel8), 2, 140, 121, 121, ""},
        Placement{"Label12", CTRL(Label12), CTRL(Panel8), 40, 263, 0, 0, "Retour"},
        Placement{"Gauge1", CTRL(Gauge1), CTRL(Panel9), 38, 2, 25, 0, ""},
        Placement{"Gauge2", CTRL(Gauge2), CTRL(Panel9), 63, 2, 25, 0, ""},
        Placement{"Label4", CTRL(Label4), CTRL(Panel14), 11, 25, 0, 0, "Amplitude echelon"},
        Placement{"Edit5", CTRL(Edit5), CTRL(Panel14), 168, 17, 121, 24, ""},
        Placement{"Label7", CTRL(Label7), CTRL(Panel11), 11, 10, 0, 0, "Valeur moyenne (0 à 7)"},
        Placement{"Edit6", CTRL(Edit6), CTRL(Panel11), 200, 4, 121, 24, ""},
        Placement{"Label14", CTRL(Label14), CTRL(Panel11), 11, 38, 0, 0, "Amplitude (0 à 3)"},
        Placement{"Edit7", CTRL(Edit7), CTRL(Panel11), 200, 31, 121, 24, ""},
        Placement{"freq", CTRL(freq), CTRL(Panel11), 11, 64, 0, 0, "Frequence (0.01 à 2hz)"},
        Placement{"Edit4", CTRL(Edit4), CTRL(Panel11), 200, 58, 121, 24, ""},
        Placement{"Edit1", CTRL(Edit1), CTRL(Panel5), 11, 41, 121, 24, ""},
        Placement{"Label3", CTRL(Label3), CTRL(Panel5), 137, 49, 0, 0, "Kp (0 à 2)"},
        Placement{"Edit2", CTRL(Edit2), CTRL(Panel5), 11, 73, 121, 24, ""},
        Placement{"Label5", CTRL(Label5), CTRL(Panel5), 137, 81, 0, 0, "Kd (0à1) en seconde"},
        Placement{"Edit3", CTRL(Edit3), CTRL(Panel5), 11, 105, 121, 24, ""},
        Placement{"Label6", CTRL(Label6), CTRL(Panel5), 137, 113, 0, 0, "Ki (0à 2) en (1/seconde)"},
        Placement{"Label16", CTRL(Label16), CTRL(Panel6), 7, 72, 0, 0, "Choisir le type de régulation!"},
        Placement{"Label1", CTRL(Label1), CTRL(Panel6), 7, 97, 0, 0, "Régulation arrêtée: pour démarrer, Début"},
        Placement{"Label8", CTRL(Label8), CTRL(Panel6), 7, 121, 0, 0, "Inertie moyenne"},
        Placement{"Label9", CTRL(Label9), CTRL(Panel6), 193, 121, 0, 0, "Boucle fermée"},
        Placement{"Label10", CTRL(Label10), CTRL(Chart1), 8, 8, 0, 0, "retour/temps:"},
        Placement{"Label15", CTRL(Label15), CTRL(Chart1), 120, 8, 0, 0, ""}),
    [](const ::testing::TestParamInfo<Placement>& i) { return std::string(i.param.nom); });

// The tool bar buttons from the left of their bar, with their captions.
TEST_F(Form1Test, BarresDeBoutons) {
    struct Bouton {
        QPushButton* b;
        QFrame* barre;
        // Counted from 0 at the left of the bar. Buttons are 75 wide and touch each other, so rank
        // 2 starts at x = 150.
        int rang;
        int hauteur;
        const char* texte;
    };
    TForm1& f = *fenetre;
    const std::vector<Bouton> boutons = {
        {f.BitBtn2, f.ToolBar1, 0, 23, "impr"},     {f.BitBtn1, f.ToolBar1, 1, 23, "dézoom"},
        {f.Button9, f.ToolBar1, 2, 23, "0 absolu"}, {f.Button7, f.ToolBar1, 3, 23, "?souris"},
        {f.Button1, f.ToolBar2, 0, 25, "Echelon"},  {f.Button2, f.ToolBar2, 1, 25, "Sinusoïde"},
        {f.Button3, f.ToolBar2, 2, 25, "Triangle"}, {f.Button4, f.ToolBar2, 3, 25, "Carré"},
        {f.Button5, f.ToolBar3, 0, 25, "Début"},    {f.Button6, f.ToolBar3, 1, 25, "Fin"},
    };
    for (const Bouton& b : boutons) {
        // Adds the caption to any failure in this round of the loop, which would otherwise not
        // tell which button was wrong.
        SCOPED_TRACE(b.texte);
        EXPECT_EQ(b.b->parentWidget(), b.barre);
        EXPECT_EQ(b.b->text(), QString::fromUtf8(b.texte));
        EXPECT_EQ(b.b->size(), QSize(75, b.hauteur));
        EXPECT_EQ(b.b->x(), 75 * b.rang);
        // The exact height in the bar is left open; the button must only stay inside its 29
        // pixels, which leaves 6 spare for a 23-pixel button and 4 for a 25-pixel one.
        EXPECT_GE(b.b->y(), 0);
        EXPECT_LE(b.b->y() + b.b->height(), 29);
    }
    for (QFrame* barre : {f.ToolBar1, f.ToolBar2, f.ToolBar3}) EXPECT_EQ(barre->height(), 29);
    for (QLabel* entete : {f.Panel10, f.Panel13, f.Panel12}) {
        EXPECT_EQ(entete->height(), 30);
        EXPECT_EQ(entete->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_TRUE(entete->alignment().testFlag(Qt::AlignHCenter));
    }
    EXPECT_EQ(f.Panel10->text(), "Choix de la consigne");
    EXPECT_EQ(f.Panel13->text(), "Choix des correcteurs (format: 1.111....)");
    EXPECT_EQ(f.Panel12->text(), "Mise en service");
    EXPECT_EQ(f.Panel7->text(), "Visualisation");
    EXPECT_EQ(f.Panel7->height(), 20);
    EXPECT_EQ(f.Panel8->height(), 284);
    EXPECT_EQ(f.Panel15->height(), 21);
}

// Only the print button, the mouse-help button and the four gauges have a hint.
TEST_F(Form1Test, Bulles) {
    TForm1& f = *fenetre;
    const std::vector<std::pair<QWidget*, QString>> attendues = {
        {f.BitBtn2, "Imprime le graphe"},
        {f.Button7, "Aide sur l'utilisation de la souris"},
        {f.Gauge1, "Jauge consigne"},
        {f.Gauge3, "Jauge consigne"},
        {f.Gauge2, "Jauge retour"},
        {f.Gauge4, "Jauge retour"},
    };
    for (const auto& [w, bulle] : attendues) EXPECT_EQ(w->toolTip(), bulle);
    // This second pass covers every descendant of the window, so a hint given to another control
    // fails the test. A new hint must be added to the list above.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const bool attendue = std::any_of(attendues.begin(), attendues.end(), [w](const auto& a) { return a.first == w; });
        if (!attendue) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
        }
    }
}

TEST_F(Form1Test, Jauges) {
    TForm1& f = *fenetre;
    struct J {
        TGauge* g;
        TGaugeKind genre;
        QColor couleur;
    };
    // Each quantity has a pie and a bar of the same colour: red for the setpoint and blue for the
    // feedback, matching the hints checked above. All four share the scale 0 to 1000.
    for (const J& j : {J{f.Gauge3, gkPie, Qt::red}, J{f.Gauge4, gkPie, Qt::blue}, J{f.Gauge1, gkVerticalBar, Qt::red},
                       J{f.Gauge2, gkVerticalBar, Qt::blue}}) {
        EXPECT_EQ(j.g->Kind(), j.genre);
        EXPECT_EQ(j.g->ForeColor, j.couleur);
        EXPECT_EQ(j.g->MinValue(), 0);
        EXPECT_EQ(j.g->MaxValue(), 1000);
        EXPECT_FALSE(j.g->ShowText);
    }
}

TEST_F(Form1Test, ArbreDuMenu) {
    TForm1& f = *fenetre;
    struct Menu {
        QAction* item;
        const char* texte;
        // Left empty for an item that acts directly from the bar and has no drop-down.
        std::vector<std::pair<QAction*, const char*>> entrees;
    };
    const std::vector<Menu> arbre = {
        {f.fichier1, "Fichier", {{f.quitter1, "quitter"}}},
        {f.typedergulation1,
         "Type de régulation",
         {{f.vitessesystmenaturellementstable1, "vitesse (système naturellement stable)"},
          {f.positionsystmenaturellementinstable1, "position (système naturellement instable)"}}},
        {f.boucle1, "Boucle", {{f.ouverte1, "ouverte"}, {f.ferme1, "fermée"}}},
        {f.inertie1, "Inertie", {{f.faible1, "faible"}, {f.moyenne1, "moyenne"}, {f.forte1, "forte"}}},
        {f.analyse1, "Analyse", {}},
        {f.Mthodederglage1, "Méthode de réglage", {}},
        {f.Aide1,
         "Aide",
         {{f.Miseenoeuvredulogiciel1, "Mise en oeuvre du logiciel"},
          {f.Choixdutypedergulation1, "Ressources imprimables"},
          {f.Apropos1, "A propos....."}}},
    };
    const QList<QAction*> barre = f.MainMenu1->actions();
    // The sizes are compared first because the loop indexes both lists together and would run past
    // the end of a shorter bar. Order counts as well: item i of the bar must be row i of the
    // table.
    ASSERT_EQ(barre.size(), static_cast<qsizetype>(arbre.size()));
    for (std::size_t i = 0; i < arbre.size(); ++i) {
        const Menu& m = arbre[i];
        SCOPED_TRACE(m.texte);
        EXPECT_EQ(barre[static_cast<qsizetype>(i)], m.item);
        EXPECT_EQ(m.item->text(), QString::fromUtf8(m.texte));
        EXPECT_TRUE(m.item->shortcut().isEmpty());
        if (m.entrees.empty()) {
            // A command on the bar itself, with no drop-down.
            EXPECT_EQ(m.item->menu(), nullptr);
            continue;
        }
        // A missing menu ends the test here, before the next line reads its actions.
        ASSERT_NE(m.item->menu(), nullptr);
        const QList<QAction*> entrees = m.item->menu()->actions();
        ASSERT_EQ(entrees.size(), static_cast<qsizetype>(m.entrees.size()));
        for (std::size_t j = 0; j < m.entrees.size(); ++j) {
            EXPECT_EQ(entrees[static_cast<qsizetype>(j)], m.entrees[j].first);
            EXPECT_EQ(entrees[static_cast<qsizetype>(j)]->text(), QString::fromUtf8(m.entrees[j].second));
            EXPECT_TRUE(entrees[static_cast<qsizetype>(j)]->shortcut().isEmpty());
        }
    }
}

// The window is given a client area of W x H through the work area.
class Form1Disposition : public Form1Test {
protected:
    // Works back from the wanted client area to the work area. For 806 x 700 it imposes 806 plus
    // the side borders by 700 plus the menu bar and the top and bottom borders. The window must
    // already be shown, as the fixture does, so that its frame can be measured.
    void DonnerZoneClient(int largeur, int hauteur) {
        // The work area takes the window's frame too.
        const int menu = fenetre->MainMenu1->height();
        const int bordsX = fenetre->frameGeometry().width() - fenetre->width();
        const int bordsY = fenetre->frameGeometry().height() - fenetre->height();
        Screen::ImposerPourTests(QRect(0, 0, 1600, 1200),
                                 QRect(0, 0, largeur + bordsX, hauteur + menu + bordsY));
        fenetre->PlacerDansZoneTravail();
        Application->ProcessMessages();
        // Confirms that the size was really reached, since the figures in the tables hold for that
        // client area alone. A failure leaves only this helper; the calling test goes on.
        ASSERT_EQ(fenetre->ZoneClient()->size(), QSize(largeur, hauteur));
    }
};

struct Largeurs {
    const char* nom;
    int W;
    int colonne;  // chart and settings columns
};
void PrintTo(const Largeurs& r, std::ostream* os) { *os << r.nom; }

class Form1Colonnes : public Form1Disposition, public ::testing::WithParamInterface<Largeurs> {};

// The middle column takes 126 pixels and the two others half of the rest each, a half pixel going
// to the even number. For 805, 679 / 2 = 339.5 gives 340; for 807, 681 / 2 = 340.5 also gives 340;
// for 1024, 898 / 2 = 449 is exact and stays odd.
TEST_P(Form1Colonnes, DemiLargeurArrondieAuPair) {
    const Largeurs& l = GetParam();
    DonnerZoneClient(l.W, 700);
    EXPECT_EQ(fenetre->Panel1->geometry(), QRect(0, 0, l.colonne, 700));
    EXPECT_EQ(fenetre->Panel3->geometry(), QRect(l.W - l.colonne, 0, l.colonne, 700));
    // Placed from the right, so the rounding shows on its left side: at 805 it starts at 339, one
    // pixel inside the chart column, and at 807 at 341, one pixel after it.
    EXPECT_EQ(fenetre->Panel2->geometry(), QRect(l.W - l.colonne - 126, 0, 126, 700));
}

INSTANTIATE_TEST_SUITE_P(Paint, Form1Colonnes,
                         ::testing::Values(Largeurs{"W805", 805, 340}, Largeurs{"W806", 806, 340},
                                           Largeurs{"W807", 807, 340}, Largeurs{"W1024", 1024, 449}),
                         [](const ::testing::TestParamInfo<Largeurs>& i) { return std::string(i.param.nom); });

struct Hauteurs {
    const char* nom;
    int H;
    // Shares of 40, 30 and 30 per cent of H, halves going to the even number: 30 per cent of 705
    // is 211.5, giving 212, while for 715 it is 214.5, giving 214. The three need not add up to H:
    // they make 706 and 714.
    int h4, h5, h6;
};
void PrintTo(const Hauteurs& r, std::ostream* os) { *os << r.nom; }

class Form1Reglages : public Form1Disposition, public ::testing::WithParamInterface<Hauteurs> {};

TEST_P(Form1Reglages, QuaranteTrenteTrente) {
    const Hauteurs& h = GetParam();
    DonnerZoneClient(806, h.H);
    EXPECT_EQ(fenetre->Panel4->height(), h.h4);
    EXPECT_EQ(fenetre->Panel5->height(), h.h5);
    EXPECT_EQ(fenetre->Panel6->height(), h.h6);
    EXPECT_EQ(fenetre->Panel5->y(), fenetre->Panel4->y() + h.h4);
    EXPECT_EQ(fenetre->Panel6->y(), fenetre->Panel5->y() + h.h5);
    // The 304 matches the 20 of Panel7 plus the 284 of Panel8, both checked in BarresDeBoutons.
    // The bar gauges are 10 pixels shorter than their panel: with H = 700 the panel has 396 and
    // the gauges 386.
    EXPECT_EQ(fenetre->Panel9->height(), h.H - 304);
    EXPECT_EQ(fenetre->Gauge1->height(), h.H - 314);
    EXPECT_EQ(fenetre->Gauge2->height(), h.H - 314);
    // The chart fills its column below the tool bar.
    EXPECT_EQ(fenetre->Chart1->geometry().bottom() + 1, fenetre->Panel1->contentsRect().bottom() + 1);
    EXPECT_EQ(fenetre->Chart1->y(), fenetre->ToolBar1->y() + 29);

    // Another paint at the same size moves nothing.
    std::vector<QRect> avant;
    // The list is taken once and used for both passes, so index i means the same widget before and
    // after the repaint.
    const auto enfants = fenetre->ZoneClient()->findChildren<QWidget*>();
    for (QWidget* w : enfants) avant.push_back(w->geometry());
    fenetre->ZoneClient()->repaint();
    Application->ProcessMessages();
    for (qsizetype i = 0; i < enfants.size(); ++i) EXPECT_EQ(enfants[i]->geometry(), avant[static_cast<std::size_t>(i)]);
    // And the layout settles: an idle window draws its chart no more.
    const int dessins = fenetre->Chart1->NombreDessins();
    // If painting moved a control, that would call for another paint and the count would keep
    // growing. Three rounds of messages without a new drawing show that this does not happen.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    EXPECT_EQ(fenetre->Chart1->NombreDessins(), dessins);
}

INSTANTIATE_TEST_SUITE_P(Paint, Form1Reglages,
                         ::testing::Values(Hauteurs{"S705", 705, 282, 212, 212}, Hauteurs{"S715", 715, 286, 214, 214},
                                           Hauteurs{"S700", 700, 280, 210, 210}),
                         [](const ::testing::TestParamInfo<Hauteurs>& i) { return std::string(i.param.nom); });

TEST_F(Form1Test, RemplitLaZoneDeTravail) {
    Screen::ImposerPourTests(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // Nothing calls PlacerDansZoneTravail here: showing the window again must be enough to make it
    // take the new work area, 40 pixels shorter than the screen.
    fenetre->hide();
    fenetre->show();
    Application->ProcessMessages();
    EXPECT_EQ(fenetre->frameGeometry(), QRect(0, 0, 1280, 984));
    const int bordsX = fenetre->frameGeometry().width() - fenetre->width();
    EXPECT_EQ(fenetre->ZoneClient()->width(), 1280 - bordsX);
    // The client area must reach the bottom edge of the window, with no strip left below it.
    EXPECT_EQ(fenetre->ZoneClient()->y() + fenetre->ZoneClient()->height(), fenetre->height());
}

struct Fermeture {
    const char* nom;
    ReponseBoite reponse;
    bool resteOuverte;
};
void PrintTo(const Fermeture& r, std::ostream* os) { *os << r.nom; }

class Form1Fermeture : public Form1Test, public ::testing::WithParamInterface<Fermeture> {};

TEST_P(Form1Fermeture, ConfirmationDemandee) {
    const Fermeture& c = GetParam();
    // The answer is set before the command, because the question comes up while the command is
    // being handled.
    JournalBoites::Instance().Repondre(c.reponse);
    fenetre->quitter1->trigger();
    Application->ProcessMessages();
    const auto& boites = JournalBoites::Instance().Boites();
    // Exactly one question is expected. SetUp emptied the journal, so the count belongs to this
    // test, and the assertion protects the reads of boites[0] below.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::Confirmation);
    EXPECT_EQ(boites[0].texte, "Fermer le programme?");
    EXPECT_EQ(fenetre->isVisible(), c.resteOuverte);
    // Holds for both answers: with no run under way, neither cancelling nor accepting may change
    // Arret.
    EXPECT_EQ(fenetre->Arret, 1);
}

INSTANTIATE_TEST_SUITE_P(Quitter, Form1Fermeture,
                         ::testing::Values(Fermeture{"Annuler", ReponseBoite::Annuler, true},
                                           Fermeture{"OK", ReponseBoite::OK, false}),
                         [](const ::testing::TestParamInfo<Fermeture>& i) { return std::string(i.param.nom); });

}  // namespace
