/*
 * Shows one of three help documents in a rich-text window and prints it. FormShow places the
 * window, reads SujetAide from Form1 and searches the Sujets table for the caption and the file,
 * so the topic must be set before the window is shown. Printing does not look at the topic:
 * Imprimer1Click sends whatever RichEditaide holds to the page rectangle given by
 * RectangleImpression.
 */
#include "forms/Uaideexperimental.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

#include <cmath>
#include <exception>

#include "core/nombres.h"
#include "forms/Ukorvanel.h"
#include "platform/application.h"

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
    connect(Imprimer1, &QAction::triggered, this, [this] {
        try {
            // An exception must not escape a Qt slot into the event loop, so a printing error is
            // reported here.
            Imprimer1Click();
        } catch (const std::exception& e) {
            Application->ShowException(e);
        }
    });

    resize(693, 484);
}

void TOKBottomDlg1::FormCreate() {}

void TOKBottomDlg1::FormShow() {
    SetLeft(170);
    // The left edge is fixed at 170, so the width is cut to leave 5 pixels on the right: on a
    // screen 800 wide, 693 becomes 625 and the window ends at 795.
    if (Width() > Screen::Width() - 175) {
        SetWidth(Screen::Width() - 175);
    }
    SetTop(ArrondiPair((Screen::Height() - Height()) / 2.0));
    // Without Form1 the topic is empty and matches no row: caption and text stay as they were.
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

QRect TOKBottomDlg1::RectangleImpression(int largeurPage, int hauteurPage) {
    // Dividing by 100.0 keeps the fraction for the rounding: a page 4970 wide gives 248.5, so 248,
    // and a printed width of 4474.
    const int gauche = ArrondiPair(largeurPage * 5 / 100.0);
    const int haut = ArrondiPair(hauteurPage * 4 / 100.0);
    // From (left, top) to (right, bottom), the right and bottom edges excluded.
    return QRect(gauche, haut, largeurPage - 2 * gauche, hauteurPage - 2 * haut);
}

void TOKBottomDlg1::Imprimer1Click() {
    if (!PrintDialog1.Execute()) return;
    // Read after the dialog, where the user can change the printer or the paper and so the page
    // size.
    const int largeur = Printer()->PageWidth();
    const int hauteur = Printer()->PageHeight();
    RichEditaide->Print(QStringLiteral("Aide"), RectangleImpression(largeur, hauteur));
}
