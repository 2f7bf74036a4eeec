/*
 * Builds and runs the main window of a motor control-loop simulator: a chart, a column of gauges,
 * a column of settings and the menu. The constructor creates the controls, wires them and lays
 * them out; FormCreate then gives the starting values, and FormPaint lays the columns out again at
 * every paint or resize. A start click copies the boxes into fields held within bounds, then
 * Reguler loops on the interface thread: setpoint, simulated step, storage in Memoire, gauges,
 * pause, pending events. Arret is the flag shared by the loop, the stop button and the closing
 * question. Once the loop ends, TracerGraphe redraws the curves from Memoire.
 */
#include "forms/Ukorvanel.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QMoveEvent>
#include <QShowEvent>
#include <QTimer>

#include <exception>
#include <string>

#include "core/exceptions.h"
#include "core/flottant.h"
#include "core/nombres.h"
#include "forms/Uanalyse.h"
#include "forms/Uaideexperimental.h"
#include "forms/Umethregpas.h"
#include "forms/apropos.h"
#include "forms/cadreimpression.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/garde.h"

TForm1* Form1 = nullptr;

namespace {

const QColor CouleurFenetre(220, 221, 193);
const QColor CouleurReglages(0, 187, 187);
const QColor CouleurOrigine(255, 0, 128);
const QColor CouleurBureau(58, 110, 165);  // the desktop colour behind the pies

// The window's face is not on this system: the list ends in faces that are.
QFont Police(bool gras = true) {
    QFont police;
    police.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans")});
    // Sized in pixels, like the fixed coordinates of the controls, so that captions keep their
    // proportions whatever the screen's DPI.
    police.setPixelSize(13);
    police.setBold(gras);
    return police;
}

QFont PoliceArial(int pixels) {
    QFont police;
    police.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans")});
    police.setPixelSize(pixels);
    return police;
}

QColor Clair3D() { return QGuiApplication::palette().color(QPalette::Midlight); }
QColor FaceBouton() { return QGuiApplication::palette().color(QPalette::Button); }

// Copies the widget's palette so that its other roles survive. The automatic fill is needed
// because a plain child widget otherwise lets its parent's background show through.
void Colorer(QWidget* w, const QColor& fond) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fond);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void ColorerTexte(QWidget* w, const QColor& texte) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, texte);
    w->setPalette(p);
}

// Fixed children stand from their panel's corner, over its bevel; only the
// aligned children keep inside it.
void Placer(QWidget* w, int x, int y) { w->move(x, y); }

QFrame* NouveauPanneau(QWidget* parent) {
    auto* p = new QFrame(parent);
    // The raised bevel takes one pixel on each side, so contentsRect() is two pixels smaller than
    // the panel both ways: a 126-pixel column leaves 124 for the children that AlignerEnfants
    // places.
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    return p;
}

// A strip with a caption: a header, "Visualisation", the chosen shape.
QLabel* NouvelleBande(QWidget* parent, const QString& texte, const QColor& couleur) {
    auto* b = new QLabel(texte, parent);
    b->setFrameStyle(QFrame::Panel | QFrame::Raised);
    b->setLineWidth(1);
    b->setAlignment(Qt::AlignCenter);
    ColorerTexte(b, couleur);
    return b;
}

QLabel* NouvelEntete(QWidget* parent, const QString& texte) {
    QLabel* e = NouvelleBande(parent, texte, Qt::blue);
    Colorer(e, Clair3D());
    return e;
}

QFrame* NouvelleBarre(QWidget* parent) {
    auto* b = new QFrame(parent);
    Colorer(b, Clair3D());
    return b;
}

QPushButton* NouveauBouton(QFrame* barre, const QString& texte, int rang, int hauteur) {
    auto* b = new QPushButton(texte, barre);
    b->setAutoDefault(false);
    // Reached by Tab but not by a click, so pressing a button does not take the keyboard focus
    // away from the box being edited.
    b->setFocusPolicy(Qt::TabFocus);
    // Buttons stand side by side, 75 pixels each, centred in the 29-pixel bar that AlignerEnfants
    // gives: rang 3 starts at x = 225, a height of 23 gives y = 3 and a height of 25 gives y = 2.
    b->setGeometry(rang * 75, (29 - hauteur) / 2, 75, hauteur);
    return b;
}

QLabel* NouveauLibelle(QWidget* parent, const QString& texte, int x, int y,
                       const QColor& couleur = Qt::black, bool gras = true) {
    auto* l = new QLabel(texte, parent);
    if (!gras) l->setFont(Police(false));
    ColorerTexte(l, couleur);
    // Measured after the font is chosen, since the size depends on it. A label created with an
    // empty text gets its useful size later, from DefinirTexte.
    l->adjustSize();
    Placer(l, x, y);
    return l;
}

QLineEdit* NouvelleSaisie(QWidget* parent, int x, int y) {
    auto* e = new QLineEdit(parent);
    e->resize(121, 24);
    Placer(e, x, y);
    return e;
}

TGauge* NouvelleJauge(QWidget* parent, TGaugeKind genre, int x, int y, int l, int h,
                      const QColor& couleur, const QString& bulle) {
    auto* g = new TGauge(genre, parent);
    g->SetMinValue(0);
    // Gauges take the raw values of Memoire, which the chart divides by 100: 1000 fills the gauge
    // and matches 10 on the chart's left axis, 500 fills half and matches 5.
    g->SetMaxValue(1000);
    g->SetProgress(0);
    g->ShowText = false;
    g->ForeColor = couleur;
    g->setToolTip(bulle);
    g->resize(l, h);
    Placer(g, x, y);
    return g;
}

// An auto-sized label follows its text.
void DefinirTexte(QLabel* l, const QString& texte) {
    l->setText(texte);
    l->adjustSize();
}

void Redimensionner(QWidget* w, int largeur, int hauteur) {
    // FormPaint comes through here at every paint, so a widget that already has the right size is
    // left alone.
    if (w->width() != largeur || w->height() != hauteur) w->resize(largeur, hauteur);
}

QString Fixe(Extended v, int decimales) { return QString::fromStdString(FormatFixe(v, decimales)); }

// Reads one setting: converted (an error leaves the field as it was), stored,
// then held inside 0..haut with the bound written back into its box.
void LireReglage(QLineEdit* boite, Extended& champ, Extended haut, const char* texteHaut) {
    const Extended valeur = LireFlottant(boite->text().toStdString());
    champ = valeur;
    // With haut = 2, "2.5" stores 2 and shows "2", "-1" stores 0 and shows "0", and "2" stays as
    // typed. Both tests look at the value read, so at most one of them applies.
    if (valeur > haut) {
        champ = haut;
        boite->setText(QString::fromUtf8(texteHaut));
    }
    if (valeur < 0) {
        champ = 0;
        boite->setText(QStringLiteral("0"));
    }
}

}  // namespace

// The client area below the menu bar: lays the columns out at every paint.
class TForm1::Client : public QWidget {
public:
    explicit Client(TForm1* fenetre) : QWidget(fenetre), fenetre_(fenetre) {}

protected:
    // Nothing is drawn here. The layout changes geometry from inside a paint, which settles
    // because FormPaint and AlignerEnfants touch only what differs from the wanted geometry.
    void paintEvent(QPaintEvent*) override { Garder([this] { fenetre_->FormPaint(); }); }
    void resizeEvent(QResizeEvent*) override { Garder([this] { fenetre_->FormPaint(); }); }

private:
    TForm1* fenetre_;
};

TForm1::TForm1() {
    setWindowTitle(QStringLiteral(
        "Simulateur de boucle d'asservissement de moteurCC par Ludvarek (Lycée Tilmoz2, Quenvaloir)"));
    // CustomizeWindowHint drops the default title-bar hints, so only the listed ones are
    // requested: minimise and close, but no maximise, since the window has a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before any child exists: labels inherit this font and measure themselves with it as they
    // are created.
    setFont(Police());
    client_ = new Client(this);
    Colorer(client_, CouleurFenetre);
    setCentralWidget(client_);

    ConstruireColonneGraphe();
    ConstruireColonneJauges();
    ConstruireColonneReglages();
    ConstruireMenu();
    // Comes after the four builders, because it connects through the pointers they fill.
    Relier();

    // The size in the definition; showing the window puts it on the work area.
    client_->resize(804, 512);
    // The menu bar's height is added so that the client area keeps its 512 pixels; this needs the
    // menu to be built already.
    setFixedSize(804, 512 + MainMenu1->sizeHint().height());
    FormPaint();

    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        // Follows a change of the work area, such as a moved task bar. A hidden window is skipped,
        // as showEvent will place it; having this window as context ends the connection with it.
        connect(ecran, &QScreen::availableGeometryChanged, this, Garde([this] {
                    if (isVisible()) PlacerDansZoneTravail();
                }));
    }
}

TForm1::~TForm1() {
    // Clears the global pointer only if it designates this window, so destroying another instance
    // leaves it valid.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::ConstruireColonneGraphe() {
    Panel1 = NouveauPanneau(client_);
    Panel1->setCursor(Qt::CrossCursor);

    ToolBar1 = NouvelleBarre(Panel1);
    BitBtn2 = NouveauBouton(ToolBar1, QStringLiteral("impr"), 0, 23);
    BitBtn2->setToolTip(QStringLiteral("Imprime le graphe"));
    BitBtn1 = NouveauBouton(ToolBar1, QStringLiteral("dézoom"), 1, 23);
    Button9 = NouveauBouton(ToolBar1, QStringLiteral("0 absolu"), 2, 23);
    Button7 = NouveauBouton(ToolBar1, QStringLiteral("?souris"), 3, 23);
    Button7->setToolTip(QStringLiteral("Aide sur l'utilisation de la souris"));
    // Children inherit the panel's cross cursor, so the buttons ask for the arrow again.
    for (QPushButton* b : {BitBtn2, BitBtn1, Button9, Button7}) b->setCursor(Qt::ArrowCursor);

    Chart1 = new TChart(Panel1);
    Chart1->setCursor(Qt::CrossCursor);
    Chart1->BackColor = FaceBouton();
    Chart1->Title = QStringLiteral("Consigne/Retour");
    QFont titre = PoliceArial(16);
    titre.setUnderline(true);
    Chart1->TitleFont = titre;
    Chart1->TitleColor = Qt::blue;
    Chart1->TitleAlignment = Qt::AlignRight;
    Chart1->LegendVisible = true;

    TChartAxis& bas = Chart1->BottomAxis();
    // Shows the first 30 seconds. TracerGraphe puts in 95 seconds of points with the default step,
    // so the rest is reached by panning.
    bas.SetMinMax(0, 30);
    bas.Automatic = bas.AutomaticMinimum = bas.AutomaticMaximum = false;
    bas.Title = QStringLiteral("temps (seconde)");
    bas.MinorTickCount = 4;
    TChartAxis& gauche = Chart1->LeftAxis();
    // Ten is the largest mean (7) plus the largest amplitude (3) that LireConsigne lets through.
    gauche.SetMinMax(0, 10);
    gauche.Automatic = gauche.AutomaticMinimum = gauche.AutomaticMaximum = false;
    gauche.Title = QStringLiteral("retour (volts)");
    gauche.MinorTickCount = 9;
    gauche.MinorTickLength = 3;
    gauche.TickLength = 5;
    gauche.TicksDotted = true;
    for (TChartAxis* axe : {&bas, &gauche}) {
        axe->TitleFont = PoliceArial(13);
        axe->TitleColor = Qt::black;
        axe->TickColor = Qt::black;
        axe->MinorTickColor = Qt::black;
    }

    Series1 = Chart1->AjouterSerie(QStringLiteral("Consigne"), Qt::red, true);
    Series2 = Chart1->AjouterSerie(QStringLiteral("Retour"), Qt::blue, true);
    // Series3 receives the mean-value line from TracerGraphe. Series15 and Series17 receive the
    // vertical and horizontal lines through the origin picked by double click.
    Series3 = Chart1->AjouterSerie(QString(), Qt::black, false);
    Series15 = Chart1->AjouterSerie(QStringLiteral("zéro x"), CouleurOrigine, false);
    Series17 = Chart1->AjouterSerie(QStringLiteral("zéro y"), CouleurOrigine, false);

    Chart1->AllowZoom = true;
    Chart1->AnimatedZoom = true;
    Chart1->AnimatedZoomSteps = 8;
    Chart1->AllowPanning = pmBoth;

    Label10 = NouveauLibelle(Chart1, QStringLiteral("retour/temps:"), 8, 8);
    Label15 = NouveauLibelle(Chart1, QString(), 120, 8,
                             QGuiApplication::palette().color(QPalette::WindowText), false);
    for (QLabel* l : {Label10, Label15}) {
        // These labels lie on top of the chart. Without this they would catch the mouse, and the
        // chart would miss moves, clicks and drags made over them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->raise();
    }
}

void TForm1::ConstruireColonneJauges() {
    Panel2 = NouveauPanneau(client_);

    Panel7 = NouvelleBande(Panel2, QStringLiteral("Visualisation"), Qt::black);
    Colorer(Panel7, Clair3D());

    Panel8 = NouveauPanneau(Panel2);
    Label11 = NouveauLibelle(Panel8, QStringLiteral("Consigne"), 32, 1, Qt::red, false);
    Label11->setAlignment(Qt::AlignCenter);
    // The two pies are stacked: the first covers y = 19 to 140, the second 140 to 261, and the
    // caption below starts at 263, all within the 284 pixels AlignerEnfants gives Panel8.
    Gauge3 = NouvelleJauge(Panel8, gkPie, 2, 19, 121, 121, Qt::red, QStringLiteral("Jauge consigne"));
    Gauge4 = NouvelleJauge(Panel8, gkPie, 2, 140, 121, 121, Qt::blue, QStringLiteral("Jauge retour"));
    Gauge3->Color = CouleurBureau;
    Gauge4->Color = CouleurBureau;
    Label12 = NouveauLibelle(Panel8, QStringLiteral("Retour"), 40, 263, Qt::blue, false);

    Panel9 = NouveauPanneau(Panel2);
    // The bars touch, at x = 38 and x = 63, each 25 wide. Their height of 456 is only a start:
    // FormPaint recomputes it from Panel9.
    Gauge1 = NouvelleJauge(Panel9, gkVerticalBar, 38, 2, 25, 456, Qt::red, QStringLiteral("Jauge consigne"));
    Gauge2 = NouvelleJauge(Panel9, gkVerticalBar, 63, 2, 25, 456, Qt::blue, QStringLiteral("Jauge retour"));
}

void TForm1::ConstruireColonneReglages() {
    Panel3 = NouveauPanneau(client_);
    Colorer(Panel3, CouleurReglages);

    // Setpoint choice.
    Panel4 = NouveauPanneau(Panel3);
    Panel10 = NouvelEntete(Panel4, QStringLiteral("Choix de la consigne"));
    ToolBar2 = NouvelleBarre(Panel4);
    Button1 = NouveauBouton(ToolBar2, QStringLiteral("Echelon"), 0, 25);
    Button2 = NouveauBouton(ToolBar2, QStringLiteral("Sinusoïde"), 1, 25);
    Button3 = NouveauBouton(ToolBar2, QStringLiteral("Triangle"), 2, 25);
    Button4 = NouveauBouton(ToolBar2, QStringLiteral("Carré"), 3, 25);
    Panel15 = NouvelleBande(Panel4, QStringLiteral("consigne ?"), Qt::blue);

    // Panel14 (step) and Panel11 (periodic shapes) occupy the same place under Panel15. FormCreate
    // hides both, and the shape buttons show one while hiding the other.
    Panel14 = NouveauPanneau(Panel4);
    Label4 = NouveauLibelle(Panel14, QStringLiteral("Amplitude echelon"), 11, 25);
    Edit5 = NouvelleSaisie(Panel14, 168, 17);

    Panel11 = NouveauPanneau(Panel4);
    Label7 = NouveauLibelle(Panel11, QStringLiteral("Valeur moyenne (0 à 7)"), 11, 10);
    Edit6 = NouvelleSaisie(Panel11, 200, 4);
    Label14 = NouveauLibelle(Panel11, QStringLiteral("Amplitude (0 à 3)"), 11, 38);
    Edit7 = NouvelleSaisie(Panel11, 200, 31);
    freq = NouveauLibelle(Panel11, QStringLiteral("Frequence (0.01 à 2hz)"), 11, 64);
    Edit4 = NouvelleSaisie(Panel11, 200, 58);

    // Corrector choice.
    Panel5 = NouveauPanneau(Panel3);
    Panel13 = NouvelEntete(Panel5, QStringLiteral("Choix des correcteurs (format: 1.111....)"));
    // Edit1 holds Kp, Edit2 Kd and Edit3 Ki. The ranges written in the captions repeat the upper
    // bounds applied by LireCorrecteurs, so the two must change together.
    Edit1 = NouvelleSaisie(Panel5, 11, 41);
    Label3 = NouveauLibelle(Panel5, QStringLiteral("Kp (0 à 2)"), 137, 49);
    Edit2 = NouvelleSaisie(Panel5, 11, 73);
    Label5 = NouveauLibelle(Panel5, QStringLiteral("Kd (0à1) en seconde"), 137, 81);
    Edit3 = NouvelleSaisie(Panel5, 11, 105);
    Label6 = NouveauLibelle(Panel5, QStringLiteral("Ki (0à 2) en (1/seconde)"), 137, 113);

    // Start and state.
    Panel6 = NouveauPanneau(Panel3);
    Panel12 = NouvelEntete(Panel6, QStringLiteral("Mise en service"));
    ToolBar3 = NouvelleBarre(Panel6);
    Button5 = NouveauBouton(ToolBar3, QStringLiteral("Début"), 0, 25);
    Button6 = NouveauBouton(ToolBar3, QStringLiteral("Fin"), 1, 25);
    Label16 = NouveauLibelle(Panel6, QStringLiteral("Choisir le type de régulation!"), 7, 72, Qt::blue);
    Label1 = NouveauLibelle(Panel6, QStringLiteral("Régulation arrêtée: pour démarrer, Début"), 7, 97, Qt::red);
    Label8 = NouveauLibelle(Panel6, QString(), 7, 121, Qt::blue);
    Label9 = NouveauLibelle(Panel6, QString(), 193, 121, Qt::blue);
    // These three labels paint their own background; Label16 has none and shows the colour of the
    // settings column.
    for (QLabel* l : {Label1, Label8, Label9}) Colorer(l, FaceBouton());
}

void TForm1::ConstruireMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setFont(Police(false));
    auto entree = [](QMenu* menu, const QString& texte) {
        QAction* a = menu->addAction(texte);
        // On macOS, Qt moves entries whose text looks like quit or about into the application
        // menu; NoRole keeps them where they are added.
        a->setMenuRole(QAction::NoRole);
        return a;
    };
    // Puts an action directly on the bar, with no submenu, so that a click triggers it at once.
    auto commande = [this](const QString& texte) {
        auto* a = new QAction(texte, this);
        a->setMenuRole(QAction::NoRole);
        MainMenu1->addAction(a);
        return a;
    };

    QMenu* menu = MainMenu1->addMenu(QStringLiteral("Fichier"));
    // The action standing for the whole menu is kept, because ActiverControlesDuRun disables it to
    // close off all its entries during a run.
    fichier1 = menu->menuAction();
    quitter1 = entree(menu, QStringLiteral("quitter"));

    menu = MainMenu1->addMenu(QStringLiteral("Type de régulation"));
    typedergulation1 = menu->menuAction();
    vitessesystmenaturellementstable1 = entree(menu, QStringLiteral("vitesse (système naturellement stable)"));
    positionsystmenaturellementinstable1 = entree(menu, QStringLiteral("position (système naturellement instable)"));

    menu = MainMenu1->addMenu(QStringLiteral("Boucle"));
    boucle1 = menu->menuAction();
    ouverte1 = entree(menu, QStringLiteral("ouverte"));
    ferme1 = entree(menu, QStringLiteral("fermée"));

    menu = MainMenu1->addMenu(QStringLiteral("Inertie"));
    inertie1 = menu->menuAction();
    faible1 = entree(menu, QStringLiteral("faible"));
    moyenne1 = entree(menu, QStringLiteral("moyenne"));
    forte1 = entree(menu, QStringLiteral("forte"));

    analyse1 = commande(QStringLiteral("Analyse"));
    Mthodederglage1 = commande(QStringLiteral("Méthode de réglage"));

    menu = MainMenu1->addMenu(QStringLiteral("Aide"));
    Aide1 = menu->menuAction();
    Miseenoeuvredulogiciel1 = entree(menu, QStringLiteral("Mise en oeuvre du logiciel"));
    Choixdutypedergulation1 = entree(menu, QStringLiteral("Ressources imprimables"));
    Apropos1 = entree(menu, QStringLiteral("A propos....."));
}

// Every click and menu choice goes through a wrapper made by Garde around a member function. The
// signal of Button5 does not return until the run is over, since demregClick contains the whole
// loop; the other handlers are then called from inside it.
void TForm1::Relier() {
    auto bouton = [this](QPushButton* b, void (TForm1::*gestionnaire)()) {
        connect(b, &QPushButton::clicked, this, Garde([this, gestionnaire] { (this->*gestionnaire)(); }));
    };
    auto action = [this](QAction* a, void (TForm1::*gestionnaire)()) {
        connect(a, &QAction::triggered, this, Garde([this, gestionnaire] { (this->*gestionnaire)(); }));
    };
    bouton(Button5, &TForm1::demregClick);
    bouton(Button6, &TForm1::arretregClick);
    bouton(Button1, &TForm1::Button1Click);
    bouton(Button2, &TForm1::Button2Click);
    bouton(Button3, &TForm1::Button3Click);
    bouton(Button4, &TForm1::Button4Click);
    bouton(BitBtn2, &TForm1::BitBtn2Click);
    bouton(BitBtn1, &TForm1::BitBtn1Click);
    bouton(Button9, &TForm1::Button9Click);
    bouton(Button7, &TForm1::Button7Click);

    action(quitter1, &TForm1::quitter1Click);
    action(vitessesystmenaturellementstable1, &TForm1::vitessesystmenaturellementstable1Click);
    action(positionsystmenaturellementinstable1, &TForm1::positionsystmenaturellementinstable1Click);
    action(ouverte1, &TForm1::ouverte1Click);
    action(ferme1, &TForm1::ferme1Click);
    action(faible1, &TForm1::faible1Click);
    action(moyenne1, &TForm1::moyenne1Click);
    action(forte1, &TForm1::forte1Click);
    action(analyse1, &TForm1::analyse1Click);
    action(Mthodederglage1, &TForm1::Mthodederglage1Click);
    action(Miseenoeuvredulogiciel1, &TForm1::Miseenoeuvredulogiciel1Click);
    action(Choixdutypedergulation1, &TForm1::Choixdutypedergulation1Click);
    action(Apropos1, &TForm1::Apropos1Click);

    Chart1->OnDblClick = [this] { Chart1DblClick(); };
    Chart1->OnMouseMove = [this](int x, int y) { Chart1MouseMove(x, y); };
}

// ---- Creation, layout, close ----

void TForm1::FormCreate() {
    // Numbers are read and written with "." whatever the locale: the number
    // functions of the core never consult it, so nothing is set here.
    TypeRegulation.clear();
    // TypeRegulation and FormeConsigne both start empty, meaning nothing chosen yet; Reguler
    // refuses to start until each has a value.
    FormeConsigne.clear();
    Arret = 1;
    Attente = 45;
    // Attente is the pause of each loop turn in milliseconds and Te the step counted by the chart:
    // 45 + 5 = 50 ms, or 0.05 s between two points.
    Te = Attente + 5;
    Kp = 0;
    Edit1->setText(QStringLiteral("0"));
    Ki = 0;
    Edit3->setText(QStringLiteral("0"));
    Kd = 0;
    Edit2->setText(QStringLiteral("0"));
    Inertie = "moyenne";
    DefinirTexte(Label8, QStringLiteral("Inertie moyenne"));
    // The entry of the current choice is greyed out. The menu handlers keep this rule, so the
    // initial states of Inertie and Boucle must grey theirs too.
    moyenne1->setEnabled(false);
    Frequence = 0.01L;
    // At 0.01 Hz the period is 100 s. LireConsigne computes it again at each start with a periodic
    // shape.
    Periode = 1 / Frequence;
    Edit4->setText(QString::fromStdString(FormatGeneral(Frequence)));
    // Only the texts are set for the mean and the amplitude; the fields ValeurMoyenne and
    // Amplitude are filled from them by LireConsigne at the start of a run.
    Edit6->setText(QStringLiteral("3"));
    Edit7->setText(QStringLiteral("1"));
    Panel11->hide();
    Panel14->hide();
    Boucle = "fermée";
    DefinirTexte(Label9, QStringLiteral("Boucle fermée"));
    ferme1->setEnabled(false);
}

void TForm1::FormPaint() {
    const int W = client_->width();
    const int H = client_->height();
    // The gauge column keeps 126 pixels and the side columns share the rest: W = 804 gives (804 -
    // 126) / 2 = 339 each.
    const int cote = ArrondiPair((W - 126) / 2.0);
    Redimensionner(Panel1, cote, Panel1->height());
    Redimensionner(Panel3, cote, Panel3->height());
    Redimensionner(Panel2, 126, Panel2->height());
    // The settings boxes take 4/10, 3/10 and 3/10 of the height the column had on entry, for
    // example 200, 150 and 150 out of 500. The columns take H only further down, so a new height
    // reaches these boxes on the next pass.
    const int S = Panel3->height();
    Redimensionner(Panel4, Panel4->width(), ArrondiPair(4 * S / 10.0));
    Redimensionner(Panel5, Panel5->width(), ArrondiPair(3 * S / 10.0));
    Redimensionner(Panel6, Panel6->width(), ArrondiPair(3 * S / 10.0));
    for (QWidget* colonne : {Panel1, Panel2, Panel3}) Redimensionner(colonne, colonne->width(), H);
    // The chart is given the column's height, but its alignment below the
    // tool bar prevails: the net change is none, so nothing is set here.
    Redimensionner(Panel9, Panel9->width(), Panel2->height() - (Panel7->height() + Panel8->height()));
    // Panel9 has what the two panels above it leave: with H = 512 and those at 20 and 284, it gets
    // 208 and the bars 198.
    for (TGauge* g : {Gauge1, Gauge2}) Redimensionner(g, g->width(), Panel9->height() - 10);
    // Comes last, because it takes the column widths and box heights set above as given and
    // derives positions from them.
    AlignerEnfants();
}

// The aligned children of each panel take its width (and the fillers the
// height that is left), after any change of the panel's size.
void TForm1::AlignerEnfants() {
    auto placer = [](QWidget* w, int x, int y, int l, int h) {
        const QRect r(x, y, l, h);
        // Setting a geometry only when it differs keeps a layout made during a paint from asking
        // for further paints without end.
        if (w->geometry() != r) w->setGeometry(r);
    };
    const int W = client_->width();
    placer(Panel1, 0, 0, Panel1->width(), Panel1->height());
    // Panel3 is set against the right edge first, because Panel2 is then placed from its x: with W
    // = 804 and side columns of 339, Panel3 starts at 465 and Panel2 at 339, where Panel1 ends.
    placer(Panel3, W - Panel3->width(), 0, Panel3->width(), Panel3->height());
    placer(Panel2, Panel3->x() - Panel2->width(), 0, Panel2->width(), Panel2->height());

    // Inside a panel, children are placed within contentsRect(), which leaves the bevel visible.
    QRect c = Panel1->contentsRect();
    placer(ToolBar1, c.x(), c.y(), c.width(), 29);
    placer(Chart1, c.x(), c.y() + 29, c.width(), c.height() - 29);

    c = Panel2->contentsRect();
    placer(Panel7, c.x(), c.y(), c.width(), 20);
    placer(Panel8, c.x(), c.y() + 20, c.width(), 284);
    // 304 is the 20 of Panel7 plus the 284 of Panel8; FormPaint subtracts the same two heights to
    // size Panel9.
    placer(Panel9, c.x(), c.y() + 304, c.width(), Panel9->height());

    c = Panel3->contentsRect();
    placer(Panel4, c.x(), c.y(), c.width(), Panel4->height());
    placer(Panel5, c.x(), c.y() + Panel4->height(), c.width(), Panel5->height());
    placer(Panel6, c.x(), c.y() + Panel4->height() + Panel5->height(), c.width(), Panel6->height());

    c = Panel4->contentsRect();
    placer(Panel10, c.x(), c.y(), c.width(), 30);
    placer(ToolBar2, c.x(), c.y() + 30, c.width(), 29);
    placer(Panel15, c.x(), c.y() + 59, c.width(), 21);
    // 80 is the sum of the strips above: 30 for the header, 29 for the tool bar, 21 for the chosen
    // shape. Both panels get the same rectangle, as only one is shown at a time.
    placer(Panel14, c.x(), c.y() + 80, c.width(), c.height() - 80);
    placer(Panel11, c.x(), c.y() + 80, c.width(), c.height() - 80);

    c = Panel5->contentsRect();
    placer(Panel13, c.x(), c.y(), c.width(), 30);
    c = Panel6->contentsRect();
    placer(Panel12, c.x(), c.y(), c.width(), 30);
    placer(ToolBar3, c.x(), c.y() + 30, c.width(), 29);
}

void TForm1::PlacerDansZoneTravail() {
    const QRect zone = Screen::ZoneTravail();
    const QRect cadre = frameGeometry();
    const QRect interieur = geometry();
    // The borders are the difference between the frame and the inside. They measure zero as long
    // as the system has not reported a frame, which is why the placement is repeated.
    const int largeurBords = cadre.width() - interieur.width();
    const int hauteurBords = cadre.height() - interieur.height();
    // A fixed size applies to the inside, so the borders are taken off first: a 1920 × 1040 area
    // with borders of 2 and 30 gives 1918 × 1010. The move that follows positions the frame's
    // corner.
    setFixedSize(zone.width() - largeurBords, zone.height() - hauteurBords);
    move(zone.topLeft());
    // Remembered so that moveEvent can tell a newly reported frame from an ordinary move.
    bordsPlaces_ = QSize(largeurBords, hauteurBords);
}

void TForm1::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    // The window manager reports the frame some time after mapping: place the
    // window again once its borders are known, so that the frame fits the work area.
    if (!isVisible()) return;
    const QSize bords(frameGeometry().width() - geometry().width(), frameGeometry().height() - geometry().height());
    // The placement itself moves the window and leads back here; the comparison stops the cycle
    // once the borders are those already used.
    if (bords != bordsPlaces_) Garder([this] { PlacerDansZoneTravail(); });
}

void TForm1::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // window is then already placed.
    if (event->spontaneous()) return;
    Garder([this] { PlacerDansZoneTravail(); });
    // A window manager gives the frame's size only once the window is mapped.
    QTimer::singleShot(0, this, Garde([this] {
                           if (isVisible()) PlacerDansZoneTravail();
                       }));
}

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = Confirmer(QStringLiteral("Fermer le programme?"));
    // The title bar can close the window during a run, when this question is asked from inside the
    // loop of Reguler. The flag makes that loop end after the current turn; a refusal leaves the
    // run going.
    if (CanClose) Arret = 1;
}

// ---- Run ----

void TForm1::demregClick() {
    // The gains are read before Reguler makes its checks, so they are stored and bounded even if
    // the start is then refused. A conversion that throws prevents the start.
    LireCorrecteurs();
    Reguler();
}

// Only raises the flag: the loop sees it once ProcessMessages returns, so the step in progress is
// already complete and stored.
void TForm1::arretregClick() { Arret = 1; }

void TForm1::LireCorrecteurs() {
    LireReglage(Edit1, Kp, 2, "2");
    LireReglage(Edit2, Kd, 1, "1");
    LireReglage(Edit3, Ki, 2, "2");
}

void TForm1::LireConsigne() {
    // The step has its own amplitude box; the other shapes share three. Fields belonging to the
    // shape not in use keep their previous values.
    if (FormeConsigne != "echelon") {
        LireReglage(Edit4, Frequence, 2, "2");
        Periode = Calculer([this] {
            // The volatile result makes the compiler really carry out the division inside the
            // function handed to Calculer, with no folding or moving out. A frequency of 2 gives
            // 0.5 s.
            volatile Extended periode = 1 / Frequence;
            return Extended(periode);
        });
        LireReglage(Edit6, ValeurMoyenne, 7, "7");
        LireReglage(Edit7, Amplitude, 3, "3");
    } else {
        LireReglage(Edit5, AmplitudeEchelon, 7, "7");
    }
}

// Locks, during a run, whatever would change the simulation or open another window from the menu.
// Button5 is included because ProcessMessages delivers clicks during the loop, and a second start
// would nest one run in another. Button6 is left out: it must stay usable to stop the run.
void TForm1::ActiverControlesDuRun(bool actif) {
    Panel4->setEnabled(actif);
    Panel5->setEnabled(actif);
    fichier1->setEnabled(actif);
    analyse1->setEnabled(actif);
    typedergulation1->setEnabled(actif);
    boucle1->setEnabled(actif);
    inertie1->setEnabled(actif);
    Mthodederglage1->setEnabled(actif);
    Aide1->setEnabled(actif);
    Button5->setEnabled(actif);
}

void TForm1::Reguler() {
    if (TypeRegulation.empty()) {
        MessageBeep(0);
        ShowMessage(QStringLiteral("Entrer un type de régulation, vitesse ou position."));
    } else if (FormeConsigne.empty()) {
        MessageBeep(0);
        ShowMessage(QStringLiteral("Entrer une consigne"));
    } else {
        // Read before anything is erased or locked: if a box cannot be converted, the exception
        // leaves the previous curves and the controls as they were.
        LireConsigne();
        Series1->Clear();
        Series2->Clear();
        Series3->Clear();
        ActiverControlesDuRun(false);
        EffacerMemoire();
        DefinirTexte(Label1, QStringLiteral("Régulation en cours: pour arrêter,Fin"));
        InitialiserPas();
        // Lowered just before the loop, after the preparation. Since the test is at the bottom, at
        // least one step is always made.
        Arret = 0;
        try {
            do {
                CalculerConsigne();
                SimulerPas();
                Memoriser();
                // The gauges read the entry at Indice, so they come after Memoriser has stored the
                // step. Red gauges show the setpoint, blue ones the return.
                Gauge1->SetProgress(Memoire[CanalConsigne][Indice]);
                Gauge3->SetProgress(Memoire[CanalConsigne][Indice]);
                Gauge2->SetProgress(Memoire[CanalRetour][Indice]);
                Gauge4->SetProgress(Memoire[CanalRetour][Indice]);
                // Blocks the interface thread for 45 ms with the default Attente, so the window
                // reacts to the user only in the call that follows.
                Sleep(static_cast<unsigned>(Attente));
                // Pending clicks are handled here, which is how the stop button or the closing
                // question can set Arret while the loop is running.
                Application->ProcessMessages();
            } while (Arret != 1);
        } catch (...) {
            // A step that fails ends the run as "Fin" would, and is then reported.
            DefinirTexte(Label1, QStringLiteral("Régulation arrêtée: pour démarrer, Début"));
            // The rethrow skips the end of the function, so its unlocking and redrawing are done
            // here first. Otherwise the window would stay locked after a failed step.
            ActiverControlesDuRun(true);
            TracerGraphe();
            Arret = 1;
            throw;
        }
        DefinirTexte(Label1, QStringLiteral("Régulation arrêtée: pour démarrer, Début"));
    }
    // Refused starts also come through here: their controls were never locked, and the chart is
    // simply redrawn from Memoire.
    ActiverControlesDuRun(true);
    TracerGraphe();
}

// ---- Mode menus and setpoint shapes ----

void TForm1::vitessesystmenaturellementstable1Click() {
    // The handlers of these menus keep a short key for the program and a separate text for the
    // user. Label16 is also the first line of the print-out, so a change of wording shows on
    // paper.
    TypeRegulation = "vitesse";
    DefinirTexte(Label16, QStringLiteral("Régulation de vitesse de moteur CC"));
    vitessesystmenaturellementstable1->setEnabled(false);
    positionsystmenaturellementinstable1->setEnabled(true);
}

void TForm1::positionsystmenaturellementinstable1Click() {
    TypeRegulation = "position";
    DefinirTexte(Label16, QStringLiteral("Régulation de position de moteur CC"));
    vitessesystmenaturellementstable1->setEnabled(true);
    positionsystmenaturellementinstable1->setEnabled(false);
}

void TForm1::ouverte1Click() {
    Boucle = "Ouv";
    DefinirTexte(Label9, QStringLiteral("Boucle ouverte"));
    ferme1->setEnabled(true);
    ouverte1->setEnabled(false);
}

void TForm1::ferme1Click() {
    Boucle = "fermée";
    DefinirTexte(Label9, QStringLiteral("Boucle fermée"));
    ferme1->setEnabled(false);
    ouverte1->setEnabled(true);
}

void TForm1::faible1Click() {
    Inertie = "faible";
    DefinirTexte(Label8, QStringLiteral("Inertie faible"));
    // With three choices the previous one is not known here, so both other entries are enabled
    // again.
    faible1->setEnabled(false);
    forte1->setEnabled(true);
    moyenne1->setEnabled(true);
}

void TForm1::moyenne1Click() {
    Inertie = "moyenne";
    DefinirTexte(Label8, QStringLiteral("Inertie moyenne"));
    moyenne1->setEnabled(false);
    faible1->setEnabled(true);
    forte1->setEnabled(true);
}

void TForm1::forte1Click() {
    Inertie = "forte";
    DefinirTexte(Label8, QStringLiteral("Inertie forte"));
    forte1->setEnabled(false);
    moyenne1->setEnabled(true);
    faible1->setEnabled(true);
}

void TForm1::Button1Click() {
    // This key is compared as it stands in LireConsigne, TracerGraphe and LigneParametres;
    // anything else is treated there as a periodic shape.
    FormeConsigne = "echelon";
    Panel15->setText(QStringLiteral("Consigne: Echelon"));
    Panel11->hide();
    Panel14->show();
    // Each click on this button puts the step amplitude back to 5, replacing what was typed.
    Edit5->setText(QStringLiteral("5"));
}

void TForm1::Button2Click() {
    // Sine, triangle and square share Panel11 and its three boxes, so values typed for one shape
    // carry over to the next.
    FormeConsigne = "sin";
    Panel15->setText(QStringLiteral("Consigne: Sinusoïde "));
    Panel11->show();
    Panel14->hide();
}

void TForm1::Button3Click() {
    FormeConsigne = "triang";
    Panel15->setText(QStringLiteral("Consigne: Triangle"));
    Panel11->show();
    Panel14->hide();
}

void TForm1::Button4Click() {
    FormeConsigne = "carr";
    Panel15->setText(QStringLiteral("Consigne: Carré"));
    Panel11->show();
    Panel14->hide();
}

void TForm1::quitter1Click() { Close(); }

// ---- Main chart ----

void TForm1::TracerGraphe() {
    Series1->Clear();
    Series2->Clear();
    Series3->Clear();
    // Plots one value per stored step, from index 0 to 1900 whatever the length of the run. Time
    // is accumulated by Te / 1000: with Te = 50 the 1901 points run from 0 to 95 s. Each channel
    // of Memoire must therefore hold at least 1901 entries.
    auto tracer = [this](TFastLineSeries* serie, auto valeur) {
        Extended t = 0;
        for (int k = 0; k <= 1900; ++k) {
            serie->AddXY(static_cast<double>(t), static_cast<double>(valeur(k)));
            t = t + Extended(Te) / 1000;
        }
    };
    // Converted before dividing, so the fraction is kept: a stored 525 is drawn at 5.25.
    tracer(Series1, [this](int k) { return Extended(Memoire[CanalConsigne][k]) / 100; });
    tracer(Series2, [this](int k) { return Extended(Memoire[CanalRetour][k]) / 100; });
    // A level line at the mean helps to read the periodic shapes; a step has none, and Series3
    // then stays empty.
    if (FormeConsigne != "echelon") tracer(Series3, [this](int) { return ValeurMoyenne; });
}

void TForm1::BitBtn1Click() { Chart1->UndoZoom(); }

void TForm1::Chart1DblClick() {
    Series15->Clear();
    Series17->Clear();
    const QPointF valeurs = Chart1->PointeurEnValeurs();
    ZeroX = valeurs.x();
    ZeroY = valeurs.y();
    // Each line of the cross is two points spanning the axis range at the moment of the double
    // click; a later zoom or move does not lengthen them.
    Series15->AddXY(ZeroX, Chart1->LeftAxis().Minimum());
    Series15->AddXY(ZeroX, Chart1->LeftAxis().Maximum());
    Series17->AddXY(Chart1->BottomAxis().Minimum(), ZeroY);
    Series17->AddXY(Chart1->BottomAxis().Maximum(), ZeroY);
}

void TForm1::PoserLecture(const QString& texte) { DefinirTexte(Label15, texte); }

void TForm1::Button9Click() {
    Series15->Clear();
    Series17->Clear();
    // Puts the origin back at the true zero, so that the next readings are absolute again. The
    // label shows zeros until the mouse moves over the chart.
    ZeroX = 0;
    ZeroY = 0;
    PoserLecture(QString::fromStdString(FormatLecture(0)) + QStringLiteral(" /") +
                 QString::fromStdString(FormatLecture(0)));
}

void TForm1::Chart1MouseMove(int X, int Y) {
    // The pointer is corrected by the chart's offsets, with opposite signs for X and Y, before it
    // is compared with the plot area. Outside that area the last reading stays displayed.
    if (!Chart1->ChartRect().contains(X - Chart1->ChartXOffset(), Y + Chart1->ChartYOffset())) return;
    const QPointF valeurs = Chart1->PointeurEnValeurs();
    // Readings are relative to the origin picked by double click, ordinate first: with the origin
    // at time 10 and value 4, a pointer at time 12.5 and value 5 reads 1 then 2.5.
    const Extended y = Extended(valeurs.y()) - Extended(ZeroY);
    const Extended x = Extended(valeurs.x()) - Extended(ZeroX);
    PoserLecture(QString::fromStdString(FormatLecture(y)) + QStringLiteral(" /") +
                 QString::fromStdString(FormatLecture(x)));
}

// ---- Print-out ----

void TForm1::BitBtn2Click() {
    // The page is described by a function handed to ImprimerDansCadre. It takes its positions from
    // the printer's page size, writes two lines of text, then draws the chart in the rectangle
    // reserved for it.
    ImprimerDansCadre(PrintDialog1, [this] {
        Chart1->PrintResolution = -25;
        const GeometriePage page = CalculerGeometriePage(Printer()->PageWidth(), Printer()->PageHeight());
        TCanvas& canevas = Printer()->Canvas();
        canevas.Font.Name = QStringLiteral("Arial");
        canevas.Font.Size = 10;
        canevas.Font.Style = 0;
        canevas.TextOut(page.GaucheTexte, page.MargeHaut, Label16->text());
        canevas.TextOut(page.GaucheTexte, page.HautLigneParametres, LigneParametres());
        // Uses the painter behind the canvas, so the texts and the chart land on the same page.
        Chart1->DessinerDans(*canevas.Painter(), page.RectangleGraphe);
    });
}

QString TForm1::LigneParametres() const {
    // The line uses the fields, not the boxes, so it gives the values last read and not those
    // typed since. A step of 5 with Kp = 1 gives "Consigne: Echelon(amplitude:5.00)  , Kp:1.000, "
    // followed by Kd and Ki.
    QString ligne = Panel15->text();
    if (FormeConsigne == "echelon") {
        ligne += QStringLiteral("(") + QStringLiteral("amplitude:") + Fixe(AmplitudeEchelon, 2) + QStringLiteral(")  , ");
    } else {
        ligne += QStringLiteral("(") + QStringLiteral("moyenne:") + Fixe(ValeurMoyenne, 2) + QStringLiteral(",") +
                 QStringLiteral("amplitude:") + Fixe(Amplitude, 2) + QStringLiteral(",") + QStringLiteral("f:") +
                 Fixe(Frequence, 2) + QStringLiteral("hz") + QStringLiteral(")  , ");
    }
    ligne += QStringLiteral("Kp:") + Fixe(Kp, 3) + QStringLiteral(", ") + QStringLiteral("Kd:") + Fixe(Kd, 3) +
             QStringLiteral(", ") + QStringLiteral("Ki:") + Fixe(Ki, 3);
    return ligne;
}

// ---- Opening of the other windows ----

void TForm1::analyse1Click() { Form2->ShowModal(); }

void TForm1::Mthodederglage1Click() { Form3->Show(); }

void TForm1::Miseenoeuvredulogiciel1Click() {
    // One help window serves several subjects; SujetAide tells which, and is set before the window
    // is shown.
    SujetAide = QStringLiteral("miseoeuvre");
    OKBottomDlg1->Show();
}

void TForm1::Choixdutypedergulation1Click() {
    SujetAide = QStringLiteral("ressources");
    // Modal, unlike the two other help subjects, which can stay open beside the main window.
    OKBottomDlg1->ShowModal();
}

void TForm1::Apropos1Click() {
    AboutBox->ShowModal();
}

void TForm1::Button7Click() {
    SujetAide = QStringLiteral("souris");
    OKBottomDlg1->Show();
}
