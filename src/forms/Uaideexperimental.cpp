/*
 * Shows one of three help texts in a window that stays on top, and prints it inside page margins.
 * FormShow places the window, then picks the text by comparing Form1's SujetAide with the table of
 * topics. The size set at construction stands for the window with its frame, so PrendreLeCadre,
 * tried at showings and moves until the frame is known, takes the frame out of it once and places
 * the window again.
 */
#include "forms/Uaideexperimental.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/nombres.h"
#include "forms/Ukorvanel.h"
#include "platform/garde.h"

TOKBottomDlg1* OKBottomDlg1 = nullptr;

namespace {

struct Sujet {
    const char* sujet;
    const char* titre;
    const char* document;
};

// Searched in this order; at most one row matches.
constexpr Sujet Sujets[] = {
    {"ressources", "Aide sur les différents types de régulation", "aide/ressources.rtf"},
    {"miseoeuvre", "Aide sur la mise en oeuvre du logiciel", "aide/miseoeuvre.rtf"},
    {"souris", "Aide sur l'utilisation de la souris dans le graphe", "aide/souris.rtf"},
};

}  // namespace

TOKBottomDlg1::TOKBottomDlg1() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    SetCaption(QStringLiteral("Dialogue"));
    Position = poScreenCenter;
    QPalette fond = palette();
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);
    setAutoFillBackground(true);

    RichEditaide = new TRichEdit(this);
    QPalette blanc = RichEditaide->palette();
    blanc.setColor(QPalette::Base, Qt::white);
    blanc.setColor(QPalette::Text, Qt::black);
    RichEditaide->setPalette(blanc);
    setCentralWidget(RichEditaide);

    MainMenu1 = new QMenuBar(this);
    QMenu* impression = MainMenu1->addMenu(QStringLiteral("Impression"));
    Impression1 = impression->menuAction();
    Imprimer1 = impression->addAction(QStringLiteral("Imprimer"));
    setMenuBar(MainMenu1);
    connect(Imprimer1, &QAction::triggered, this, Garde([this] { Imprimer1Click(); }));

    // Counts as the outer size: with side borders of 4 px, PrendreLeCadre later brings the client
    // width down to 685.
    resize(693, 484);
}

void TOKBottomDlg1::FormCreate() {}

// The opening is counted first because PrendreLeCadre centres the window only while the count is
// 1. A topic found in no row, or a null Form1, leaves the caption and text as they were.
void TOKBottomDlg1::FormShow() {
    ++ouvertures_;
    Placer();
    const QString sujet = Form1 ? Form1->SujetAide : QString();
    for (const Sujet& ligne : Sujets) {
        if (sujet == QString::fromUtf8(ligne.sujet)) {
            SetCaption(QString::fromUtf8(ligne.titre));
            RichEditaide->Clear();
            RichEditaide->PlainText = false;
            RichEditaide->LoadFromFile(QString::fromUtf8(ligne.document));
        }
    }
}

// 170 from the left, narrowed to the screen's width less 175, centred
// vertically; the sizes are the window's with its frame.
void TOKBottomDlg1::Placer() {
    SetLeft(170);
    // Keeps the right edge 5 px inside the screen: 170 + (800 - 175) = 795 on a screen 800 wide.
    // SetWidth takes the width without the frame, hence the subtraction.
    if (LargeurCadre() > Screen::Width() - 175) {
        SetWidth(Screen::Width() - 175 - (LargeurCadre() - Width()));
    }
    SetTop(ArrondiPair((Screen::Height() - HauteurCadre()) / 2.0));
}

QMargins TOKBottomDlg1::CadreConnu() const {
    // Until the frame has been met once, cadre_ is zero and the outer size equals the client size.
    if (isVisible() && !MargesCadre().isNull()) return MargesCadre();
    return cadre_;
}

int TOKBottomDlg1::LargeurCadre() const {
    const QMargins cadre = CadreConnu();
    return Width() + cadre.left() + cadre.right();
}

int TOKBottomDlg1::HauteurCadre() const {
    const QMargins cadre = CadreConnu();
    return Height() + cadre.top() + cadre.bottom();
}

// A window manager tells the frame only once the window is shown: the size
// then gives the frame its share, once, and the opening's placing is redone
// with it (centred at the first opening).
void TOKBottomDlg1::PrendreLeCadre() {
    if (cadrePris_ || !isVisible()) return;
    const QMargins cadre = MargesCadre();
    if (cadre.isNull()) return;
    // Set before the resize and the moves below, since a move event calls back into this method.
    cadrePris_ = true;
    cadre_ = cadre;
    resize(width() - cadre.left() - cadre.right(), height() - cadre.top() - cadre.bottom());
    Placer();
    // Replaces the left edge of 170 that Placer has just set; the floor of 0 keeps the title bar
    // reachable on a small screen.
    if (ouvertures_ == 1) {
        move(std::max(0, (Screen::Width() - LargeurCadre()) / 2), std::max(0, (Screen::Height() - HauteurCadre()) / 2));
    }
}

void TOKBottomDlg1::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    if (event->spontaneous()) return;
    Garder([this] { PrendreLeCadre(); });
    // The margins may still be unknown during the show event, so a second try waits for the event
    // loop.
    QTimer::singleShot(0, this, Garde([this] { PrendreLeCadre(); }));
}

void TOKBottomDlg1::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    Garder([this] { PrendreLeCadre(); });
}

QRect TOKBottomDlg1::RectangleImpression(int largeurPage, int hauteurPage) {
    // The division is in floating point so that ties survive to the rounding: a width of 50 gives
    // 2.5, hence a margin of 2.
    const int gauche = ArrondiPair(largeurPage * 5 / 100.0);
    const int haut = ArrondiPair(hauteurPage * 4 / 100.0);
    // From (left, top) to (right, bottom), the right and bottom edges excluded.
    return QRect(gauche, haut, largeurPage - 2 * gauche, hauteurPage - 2 * haut);
}

void TOKBottomDlg1::Imprimer1Click() {
    if (!PrintDialog1.Execute()) return;
    const int largeur = Printer()->PageWidth();
    const int hauteur = Printer()->PageHeight();
    RichEditaide->Print(QStringLiteral("Aide"), RectangleImpression(largeur, hauteur));
}
