/*
 * Plots the run record held by Form1 on ten charts in two side-by-side panels, moves their common
 * time window, and prints seven of them on one page. Each showing computes the value scales from
 * the record, applies them, then refills the curves; the time axes are left as the last command
 * set them. FormCreate sizes the panels and charts from the screen before the window is shown, and
 * the event filter lays them out again when the client area or a panel changes size. The time
 * commands read Chart2 and copy its window to the others.
 */
#include "forms/Uanalyse.h"

#include <QAction>
#include <QEvent>
#include <QMargins>
#include <QMenuBar>

#include <cmath>

#include "core/exceptions.h"
#include "core/nombres.h"
#include "forms/Ukorvanel.h"
#include "forms/cadreimpression.h"
#include "platform/application.h"
#include "platform/garde.h"

TForm2* Form2 = nullptr;

namespace {

// Nearest integer, a half going to the even neighbour (the default rounding mode).

constexpr int DernierePlage = 1900;  // slots 0 to 1900: the first 95 s

// Makes a chart whose axes keep the bounds they are given: automatic scaling, zoom and panning are
// all off, and the caller turns on what a particular chart needs. The parent owns the chart. The
// value bounds passed here last until FormShow replaces them with those of the record.
TChart* NouveauGraphe(QWidget* parent, const QString& titreAxe, double basAxe, double hautAxe) {
    auto* graphe = new TChart(parent);
    graphe->setCursor(Qt::CrossCursor);
    graphe->BackColor = Qt::white;
    graphe->LegendVisible = false;
    graphe->Title.clear();
    graphe->MarginTop = 0;
    graphe->MarginBottom = 0;
    graphe->AllowZoom = false;
    graphe->AllowPanning = pmNone;

    TChartAxis& temps = graphe->BottomAxis();
    // At a step of 50 ms, 20 s shows the first 400 steps of the record; the rest is reached with
    // the time commands.
    temps.SetMinMax(0, 20);
    temps.Automatic = false;
    temps.AutomaticMinimum = false;
    temps.AutomaticMaximum = false;
    temps.LabelsVisible = false;
    temps.TickLength = 0;
    temps.MinorTickLength = 0;
    temps.Title.clear();

    TChartAxis& valeurs = graphe->LeftAxis();
    valeurs.SetMinMax(basAxe, hautAxe);
    valeurs.Automatic = false;
    valeurs.AutomaticMinimum = false;
    valeurs.AutomaticMaximum = false;
    valeurs.LabelsVisible = false;
    valeurs.Title = titreAxe;
    return graphe;
}

QFrame* NouveauPanneau(QWidget* parent) {
    auto* panneau = new QFrame(parent);
    // The bevel takes room inside the panel, which is why PlacerGraphes works from contentsRect.
    panneau->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panneau->setLineWidth(1);
    return panneau;
}

}  // namespace

// Bands touch each other with no gap, and k runs from 0 to 6; it is not checked here.
QRect PageAnalyse::Bande(int k) const {
    return QRect(MargeGauche, MargeHaute + k * HauteurBande, LargeurBande, HauteurBande);
}

// Worked example for a page of 4960 by 7015: the side margin is 248 and the band width 4464; the
// top margin is 280.6, rounded to 281, and the band height is 6453 / 7, cut to 921. The header
// falls at 140.5, a tie that goes to 140.
PageAnalyse CalculerPageAnalyse(int largeur, int hauteur) {
    PageAnalyse page;
    page.MargeGauche = ArrondiPair(Extended(largeur) * 5 / 100);
    page.LargeurBande = largeur - 2 * page.MargeGauche;
    page.MargeHaute = ArrondiPair(Extended(hauteur) * 4 / 100);
    page.HauteurBande = (hauteur - 2 * page.MargeHaute) / 7;
    page.Entete = QPoint(page.MargeGauche, ArrondiPair(Extended(page.MargeHaute) / 2));
    // Measured from the bottom of the last band, not of the page, so the pixels lost in the
    // division by 7 stay below the footer: 281 + 6447 + 140.5 = 6868.5, rounded to 6868.
    page.PiedDePage = QPoint(page.MargeGauche, ArrondiPair((page.MargeHaute + 7 * page.HauteurBande) +
                                                       Extended(page.MargeHaute) / 2));
    return page;
}

TForm2::TForm2(QWidget* parent) : TForm(parent), PrintDialog1(std::make_unique<TPrintDialog>()) {
    SetCaption(QStringLiteral("Anlyse du fonctionnement des différents correcteurs."));
    // CustomizeWindowHint drops the default buttons, so only those named here remain: there is no
    // minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The restored place, given as the normal geometry: SetLeft and SetTop
    // would have the showing move the maximised window back to it.
    setGeometry(286, 182, 696, 480);
    setWindowState(Qt::WindowMaximized);

    // The window's own client area: a replaced one is only deleted when events
    // are next processed, and its going paints the charts under it again.
    QWidget* client = centralWidget();
    // The client area and the panels are plain widgets, so their resize events can only be caught
    // here through a filter.
    client->installEventFilter(this);

    Panel1 = NouveauPanneau(client);
    Panel2 = NouveauPanneau(client);
    Panel1->installEventFilter(this);
    Panel2->installEventFilter(this);

    // Created in the order they stand in the panel, from top to bottom: Chart1 comes fourth, after
    // Chart4. PlacerGraphes is given the same order, so the two must be changed together.
    Chart2 = NouveauGraphe(Panel1, QStringLiteral("consigne/retour"), 0, 6);
    Chart3 = NouveauGraphe(Panel1, QStringLiteral("erreur"), -3, 3);
    Chart4 = NouveauGraphe(Panel1, QStringLiteral("ordre proportionnel"), -10, 10);
    Chart1 = NouveauGraphe(Panel1, QStringLiteral("ordre dérivé"), -10, 10);
    Chart5 = NouveauGraphe(Panel1, QStringLiteral("ordre intégral"), -10, 10);
    Chart6 = NouveauGraphe(Panel2, QStringLiteral("ordre proportionnel"), -10, 10);
    Chart7 = NouveauGraphe(Panel2, QStringLiteral("ordre dérivé"), -10, 10);
    Chart8 = NouveauGraphe(Panel2, QStringLiteral("ordre intégral"), -10, 10);
    Chart9 = NouveauGraphe(Panel2, QStringLiteral("ordre total"), -10, 10);
    Chart10 = NouveauGraphe(Panel2, QStringLiteral("consigne/retour"), 0, 6);
    // The only chart the student may zoom with the mouse.
    Chart10->AllowZoom = true;
    Chart10->AnimatedZoom = true;

    const QColor rouge(255, 0, 0), bleu(0, 0, 255), noir(0, 0, 0);
    FastLineSeries1 = Chart2->AjouterSerie(QStringLiteral("Consigne"), rouge);
    FastLineSeries2 = Chart2->AjouterSerie(QStringLiteral("Retour"), bleu);
    Series2 = Chart2->AjouterSerie(QStringLiteral("zero"), noir);
    FastLineSeries3 = Chart3->AjouterSerie(QStringLiteral("erreur"), rouge);
    Series1 = Chart3->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries19 = Chart4->AjouterSerie(QStringLiteral("proportionnel"), rouge);
    FastLineSeries20 = Chart4->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries4 = Chart1->AjouterSerie(QStringLiteral("dérivé"), rouge);
    FastLineSeries5 = Chart1->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries6 = Chart5->AjouterSerie(QStringLiteral("intégrale"), rouge);
    FastLineSeries7 = Chart5->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries8 = Chart6->AjouterSerie(QStringLiteral("proportionnel"), rouge);
    FastLineSeries9 = Chart6->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries10 = Chart7->AjouterSerie(QStringLiteral("dérivé"), rouge);
    FastLineSeries11 = Chart7->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries12 = Chart8->AjouterSerie(QStringLiteral("intégrale"), rouge);
    FastLineSeries13 = Chart8->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries14 = Chart9->AjouterSerie(QStringLiteral("intégrale"), rouge);
    FastLineSeries15 = Chart9->AjouterSerie(QStringLiteral("zéro"), noir);
    FastLineSeries16 = Chart10->AjouterSerie(QStringLiteral("Consigne"), rouge);
    FastLineSeries17 = Chart10->AjouterSerie(QStringLiteral("Retour"), bleu);
    Series3 = Chart10->AjouterSerie(QStringLiteral("zero"), noir);

    // Plain commands on the bar itself: no drop-down, no shortcut.
    MainMenu1 = menuBar();
    // Keeps the bar inside the window on every platform, as ClientMaximise subtracts its height
    // from the client area.
    MainMenu1->setNativeMenuBar(false);
    imprimer1 = MainMenu1->addAction(QStringLiteral("Imprimer"));
    ZoomH1 = MainMenu1->addAction(QStringLiteral("Zoom H +"));
    ZoomH2 = MainMenu1->addAction(QStringLiteral("Zoom H -"));
    DeplHdroite1 = MainMenu1->addAction(QStringLiteral("Deplacement droite"));
    DeplacementHgauche1 = MainMenu1->addAction(QStringLiteral("Deplacement gauche"));
    Imageinitiale2 = MainMenu1->addAction(QStringLiteral("Image initiale"));
    connect(imprimer1, &QAction::triggered, this, Garde([this] { imprimer1Click(); }));
    connect(ZoomH1, &QAction::triggered, this, Garde([this] { ZoomH1Click(); }));
    connect(ZoomH2, &QAction::triggered, this, Garde([this] { ZoomH2Click(); }));
    connect(DeplHdroite1, &QAction::triggered, this, Garde([this] { DeplHdroite1Click(); }));
    connect(DeplacementHgauche1, &QAction::triggered, this, Garde([this] { DeplacementHgauche1Click(); }));
    connect(Imageinitiale2, &QAction::triggered, this, Garde([this] { Imageinitiale2Click(); }));
}

TForm2::~TForm2() = default;

std::array<TChart*, 10> TForm2::Graphes() const {
    return {Chart1, Chart2, Chart3, Chart4, Chart5, Chart6, Chart7, Chart8, Chart9, Chart10};
}

// Leaves out Chart2, from which the time commands take the window that these nine receive.
std::array<TChart*, 9> TForm2::GraphesSuivants() const {
    return {Chart1, Chart3, Chart4, Chart5, Chart6, Chart7, Chart8, Chart9, Chart10};
}

// ---- Layout --------------------------------------------------------------

void TForm2::FormCreate() {
    // No decimal separator to set: our number reading and writing ignore the locale.
    const QSize client = ClientMaximise();
    Disposer(client.width(), client.height());
}

// Predicts the client area of the maximised window before it is shown: the work area less the
// frame and the menu bar. The frame may still count as zero at that time, which Redisposer makes
// up for later.
QSize TForm2::ClientMaximise() const {
    const QRect zone = Screen::ZoneTravail();
    const QMargins cadre = MargesCadre();
    const int largeur = zone.width() - cadre.left() - cadre.right();
    // The bar may wrap onto several rows in a narrow window, so its height is asked for the real
    // width; a negative answer means that the height does not depend on the width.
    int menu = MainMenu1->heightForWidth(largeur);
    if (menu < 0) menu = MainMenu1->sizeHint().height();
    return QSize(largeur, zone.height() - cadre.top() - cadre.bottom() - menu);
}

// A maximised window about to appear is first given the work area as its geometry, so it does not
// start from the small restored size. setGeometry excludes the frame, hence the margins removed.
void TForm2::setVisible(bool visible) {
    if (visible && !isVisible() && (windowState() & Qt::WindowMaximized)) {
        setGeometry(Screen::ZoneTravail().marginsRemoved(MargesCadre()));
    }
    TForm::setVisible(visible);
}

// Fixes the panel widths and chart heights, which the placing methods then keep. Halves go to the
// even pixel: a client 1919 wide gives two panels of 960 that overlap by one pixel, and one 1917
// wide gives two of 958 with a gap of one.
void TForm2::Disposer(int largeurClient, int hauteurClient) {
    // Remembered so that Redisposer can tell whether the real client area differs from the one
    // used here.
    clientDispose_ = QSize(largeurClient, hauteurClient);
    Panel1->resize(ArrondiPair(Extended(largeurClient) / 2), Panel1->height());
    Panel2->resize(ArrondiPair(Extended(largeurClient) / 2), Panel2->height());
    for (TChart* graphe : Graphes()) graphe->resize(graphe->width(), ArrondiPair(Extended(hauteurClient) / 5));
    PlacerPanneaux();
}

bool TForm2::eventFilter(QObject* objet, QEvent* evenement) {
    // The event is only observed: it still goes on to the base class and to the widget itself.
    if (evenement->type() == QEvent::Resize) Garder([&] { Redisposer(objet); });
    return TForm::eventFilter(objet, evenement);
}

void TForm2::Redisposer(QObject* objet) {
    if (objet == centralWidget()) {
        // The creation read the client size before the window manager had
        // framed the window; once the maximised window shows its real client
        // size, the layout of the creation is made again for it, once.
        const QSize client = centralWidget()->size();
        // Waits until the window is visible, maximised and framed together; before that, the
        // client size is not the final one and would use up the single correction.
        if (!cadreConnu_ && isVisible() && (windowState() & Qt::WindowMaximized) &&
            !MargesCadre().isNull()) {
            // Set even when the sizes agree, so later resizes go straight to placing and no longer
            // change the panel widths or chart heights.
            cadreConnu_ = true;
            if (client != clientDispose_) {
                Disposer(client.width(), client.height());
                // Disposer has already placed the panels.
                return;
            }
        }
        PlacerPanneaux();
    } else if (objet == Panel1) {
        PlacerGraphes(Panel1, {Chart2, Chart3, Chart4, Chart1, Chart5});
    } else if (objet == Panel2) {
        PlacerGraphes(Panel2, {Chart6, Chart7, Chart8, Chart9, Chart10});
    }
}

// Panel1 on the left edge, Panel2 on the right one, both the whole client height,
// each keeping the width given at creation.
void TForm2::PlacerPanneaux() {
    const QWidget* client = centralWidget();
    Panel1->setGeometry(0, 0, Panel1->width(), client->height());
    Panel2->setGeometry(client->width() - Panel2->width(), 0, Panel2->width(), client->height());
    // Called outright, because a panel whose size has not changed gets no resize event although
    // its charts may have new heights.
    PlacerGraphes(Panel1, {Chart2, Chart3, Chart4, Chart1, Chart5});
    PlacerGraphes(Panel2, {Chart6, Chart7, Chart8, Chart9, Chart10});
}

// Inside the bevel: four charts stacked from the top, the fifth on the bottom
// edge, each keeping its height (the fifth may overlap the fourth).
void TForm2::PlacerGraphes(QFrame* panneau, const std::array<TChart*, 5>& graphes) {
    // Example with a client 1018 high and a bevel of 1 px: charts are 204 high and start at 1,
    // 205, 409 and 613. The fifth starts at 1017 - 204 = 813, over the last four rows of the
    // fourth.
    const QRect interieur = panneau->contentsRect();
    int haut = interieur.top();
    for (int i = 0; i < 4; ++i) {
        graphes[i]->setGeometry(interieur.left(), haut, interieur.width(), graphes[i]->height());
        haut += graphes[i]->height();
    }
    const int hauteur = graphes[4]->height();
    // QRect's bottom is the last row inside the rectangle, so 1 is added to get the edge.
    graphes[4]->setGeometry(interieur.left(), interieur.bottom() + 1 - hauteur, interieur.width(), hauteur);
}

// ---- Showing: scales and curves ------------------------------------------

void TForm2::FormShow() {
    // Must come first: the table below points to the bounds that this call fills in.
    CalculerEchelles();
    struct Echelle {
        TChart* graphe;
        const Extended* haut;
        const Extended* bas;
    };
    const Echelle echelles[] = {
        {Chart1, &MaxOrdre, &MinOrdre},
        {Chart2, &MaxConsigneRetour, &MinConsigneRetour},
        {Chart3, &MaxErreur, &MinErreur},
        {Chart4, &MaxOrdre, &MinOrdre},
        {Chart5, &MaxOrdre, &MinOrdre},
        {Chart6, &MaxOrdre, &MinOrdre},
        {Chart7, &MaxOrdre, &MinOrdre},
        {Chart8, &MaxOrdre, &MinOrdre},
        {Chart9, &MaxOrdre, &MinOrdre},
        {Chart10, &MaxConsigneRetour, &MinConsigneRetour},
    };
    for (const Echelle& e : echelles) {
        // The bounds come from a scan that starts at zero, so the maximum is never below 0 and the
        // minimum never above it.
        e.graphe->LeftAxis().SetMaximum(static_cast<double>(*e.haut));
        e.graphe->LeftAxis().SetMinimum(static_cast<double>(*e.bas));
    }
    TracerCourbes();
}

// Finds the highest and lowest value of each group of channels over the plotted slots and widens
// the range by about 5 % at each end. Charts of one group share a scale, so the proportional,
// derivative, integral and total commands can be compared by eye.
void TForm2::CalculerEchelles() {
    const auto echelle = [](std::initializer_list<TCanal> canaux, Extended& haut, Extended& bas) {
        // Starting from zero keeps the zero line in view even when all values have one sign.
        // Channels that stay at zero give 0 for both bounds.
        haut = 0;
        bas = 0;
        for (TCanal canal : canaux) {
            for (int i = 0; i <= DernierePlage; ++i) {
                const Extended v = Extended(Form1->Memoire[canal][i]) / 100;
                if (v > haut) haut = v;
                if (v < bas) bas = v;
            }
        }
        haut = haut + (haut - bas) * 0.05L;
        // Uses the maximum already widened, so the lower margin is slightly larger: values from -2
        // to 6 give 6.4, then -2 - 8.4 × 0.05 = -2.42.
        bas = bas - (haut - bas) * 0.05L;
    };
    echelle({CanalOrdreP, CanalOrdreD, CanalOrdreI, CanalOrdreTotal}, MaxOrdre, MinOrdre);
    echelle({CanalErreur}, MaxErreur, MinErreur);
    echelle({CanalConsigne, CanalRetour}, MaxConsigneRetour, MinConsigneRetour);
}

void TForm2::TracerCourbes() {
    // AddXY appends, so without this each showing would draw the new run on top of the previous
    // one.
    for (TFastLineSeries* serie :
         {FastLineSeries1, FastLineSeries2, FastLineSeries3, FastLineSeries4, FastLineSeries5, FastLineSeries6,
          FastLineSeries7, FastLineSeries8, FastLineSeries9, FastLineSeries10, FastLineSeries11, FastLineSeries12,
          FastLineSeries13, FastLineSeries14, FastLineSeries15, FastLineSeries16, FastLineSeries17, FastLineSeries19,
          FastLineSeries20, Series1, Series2, Series3}) {
        serie->Clear();
    }

    // Below every TCanal value, so it cannot be taken for a channel; it is why the field is an int
    // and not a TCanal.
    constexpr int LigneZero = -1;
    struct Trace {
        TFastLineSeries* serie;
        int canal;
    };
    // Chart by chart; on the command charts the curve is the black second series.
    const Trace traces[] = {
        {Series2, LigneZero},          {FastLineSeries1, CanalConsigne},  {FastLineSeries2, CanalRetour},
        {Series1, LigneZero},          {FastLineSeries3, CanalErreur},
        {FastLineSeries19, LigneZero}, {FastLineSeries20, CanalOrdreP},
        {FastLineSeries4, LigneZero},  {FastLineSeries5, CanalOrdreD},
        {FastLineSeries6, LigneZero},  {FastLineSeries7, CanalOrdreI},
        {FastLineSeries8, LigneZero},  {FastLineSeries9, CanalOrdreP},
        {FastLineSeries10, LigneZero}, {FastLineSeries11, CanalOrdreD},
        {FastLineSeries12, LigneZero}, {FastLineSeries13, CanalOrdreI},
        {FastLineSeries14, LigneZero}, {FastLineSeries15, CanalOrdreTotal},
        {Series3, LigneZero},          {FastLineSeries16, CanalConsigne}, {FastLineSeries17, CanalRetour},
    };
    for (const Trace& t : traces) {
        // The time as an 80-bit sum, so that every slot falls on the double nearest i × Te.
        Extended temps = 0;
        for (int i = 0; i <= DernierePlage; ++i) {
            // The zero line is tested before the record is read, since -1 is no valid index. Slots
            // hold hundredths: 250 is plotted as 2.5.
            const Extended y = t.canal == LigneZero ? Extended(0) : Extended(Form1->Memoire[t.canal][i]) / 100;
            t.serie->AddXY(static_cast<double>(temps), static_cast<double>(y));
            // Te is in milliseconds and the axis in seconds: at 50 ms, slot 1900 falls at 95 s.
            // The record holds no times, so they are rebuilt from the present value of Te.
            temps = temps + Extended(Form1->Te) / 1000;
        }
    }
}

// ---- Time-axis commands --------------------------------------------------
// Chart2 is the reference: every command computes from its time window and
// writes the nine others from it. A refused store ends the command; the
// stores already made stand.

void TForm2::ChangerFin(Extended facteur) {
    // Only the end of the window moves; the start stays. From 11.25 to 31.25 s, one halving gives
    // an end of 15.625, but a second asks for 7.8125, which lies before the start.
    const Extended fin = Chart2->BottomAxis().Maximum();
    const double nouvelleFin = Calculer([&] { return static_cast<double>(fin * facteur); });
    for (TChart* graphe : GraphesSuivants()) graphe->BottomAxis().SetMaximum(nouvelleFin);
    // Stored last, so if another chart refuses the new end, the reference keeps its old one.
    Chart2->BottomAxis().SetMaximum(nouvelleFin);
}

// Halving the end spreads the curves: 0 to 20 s becomes 0 to 10 s.
void TForm2::ZoomH1Click() { ChangerFin(0.5L); }

void TForm2::ZoomH2Click() { ChangerFin(2); }

// A quarter of the end, not of the width: the step grows with the end time.
void TForm2::Deplacer(int sens) {
    // With sens at +1, 0 to 20 s becomes 5 to 25 s, then 11.25 to 31.25 s. Going back from there
    // takes off 31.25 / 4 and gives 3.4375 to 23.4375 s, so the two directions do not undo each
    // other.
    const Extended fin = Chart2->BottomAxis().Maximum();
    const Extended debut = Chart2->BottomAxis().Minimum();
    const Extended quart = fin / 4;
    double nouvelleFin = 0, nouveauDebut = 0;
    // Both bounds are worked out before either is stored, so the axis is not touched halfway
    // through the calculation.
    Calculer([&] {
        nouvelleFin = static_cast<double>(fin + sens * quart);
        nouveauDebut = static_cast<double>(debut + sens * quart);
    });
    // In a move to later times, storing the end first keeps the start below it throughout.
    Chart2->BottomAxis().SetMaximum(nouvelleFin);
    Chart2->BottomAxis().SetMinimum(nouveauDebut);
    for (TChart* graphe : GraphesSuivants()) {
        // Read back from Chart2, so a chart whose window had drifted, such as Chart10 after a
        // mouse zoom, is brought back into line.
        graphe->BottomAxis().SetMaximum(Chart2->BottomAxis().Maximum());
        graphe->BottomAxis().SetMinimum(Chart2->BottomAxis().Minimum());
    }
}

// The name tells where the curves go: they slide right when the window moves to earlier times,
// hence the minus sign.
void TForm2::DeplHdroite1Click() { Deplacer(-1); }

void TForm2::DeplacementHgauche1Click() { Deplacer(+1); }

// Through a wide range first, so that the last two stores pass whatever the
// window was (as long as it started before 200000 s).
void TForm2::Imageinitiale2Click() {
    TChartAxis& reference = Chart2->BottomAxis();
    reference.SetMaximum(200000);
    reference.SetMinimum(-200000);
    // The same window that NouveauGraphe gives each chart. Only the time axes are reset; the value
    // axes keep their present bounds.
    reference.SetMaximum(20);
    reference.SetMinimum(0);
    for (TChart* graphe : GraphesSuivants()) {
        TChartAxis& temps = graphe->BottomAxis();
        temps.SetMaximum(200000);
        temps.SetMinimum(-200000);
        temps.SetMaximum(reference.Maximum());
        temps.SetMinimum(reference.Minimum());
    }
}

// ---- Print-out -----------------------------------------------------------

void TForm2::imprimer1Click() {
    ImprimerDansCadre(*PrintDialog1, [this] {
        for (TChart* graphe : {Chart1, Chart2, Chart3, Chart4, Chart5, Chart9, Chart10}) graphe->PrintResolution = -100;
        TPrinter* imprimante = Printer();
        // The layout is in printer pixels, so it is computed afresh for each print job from the
        // current page size.
        const PageAnalyse page = CalculerPageAnalyse(imprimante->PageWidth(), imprimante->PageHeight());
        TCanvas& canevas = imprimante->Canvas();
        canevas.Font = TCanvasFont{QStringLiteral("Arial"), 10, 0};
        canevas.TextOut(page.Entete.x(), page.Entete.y(), Form1->Label16->text());
        // The left panel from top to bottom, then the total command and the setpoint with its
        // return. Chart6, Chart7 and Chart8 are left out, as they plot the same channels as
        // Chart4, Chart1 and Chart5.
        const std::array<TChart*, 7> bandes = {Chart2, Chart3, Chart4, Chart1, Chart5, Chart9, Chart10};
        // Each chart is drawn with the axes it has now, so the print-out shows the time window
        // chosen on screen.
        for (int k = 0; k < 7; ++k) bandes[k]->DessinerDans(*canevas.Painter(), page.Bande(k));
        // Drawing the charts may have changed the canvas: the font is set again.
        canevas.Font = TCanvasFont{QStringLiteral("Arial"), 10, 0};
        canevas.TextOut(page.PiedDePage.x(), page.PiedDePage.y(), Form1->LigneParametres());
    });
}
