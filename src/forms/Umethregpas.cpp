#include "forms/Umethregpas.h"

#include <QAction>
#include <QMenuBar>
#include <QPalette>
#include <QScrollArea>
#include <QMoveEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "platform/garde.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    SetCaption(CaptionNeutre);
    // Sizeable, with the close box as its only title-bar button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(518, 600);
    ConstruireClient();
    ConstruireMenu();
}

void TForm3::ConstruireClient() {
    QPalette blanc = palette();
    blanc.setColor(QPalette::Window, Qt::white);
    setPalette(blanc);
    setAutoFillBackground(true);

    // The client scrolls vertically over a tall picture; a wide one is cut on
    // both sides rather than scrolled.
    Defilement = new QScrollArea(this);
    Defilement->setFrameShape(QFrame::NoFrame);
    Defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Defilement->setWidgetResizable(true);
    Defilement->setPalette(blanc);
    Defilement->viewport()->setPalette(blanc);
    Defilement->viewport()->setAutoFillBackground(true);

    Client = new QWidget;
    Client->setPalette(blanc);
    Client->setAutoFillBackground(true);
    auto* pile = new QVBoxLayout(Client);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);

    Image1 = new TImage(Client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetAutoSize(true);
    Image1->SetCenter(true);
    pile->addWidget(Image1);
    pile->addStretch(1);

    Defilement->setWidget(Client);
    setCentralWidget(Defilement);
}

void TForm3::ConstruireMenu() {
    MainMenu1 = menuBar();
    auto commande = [this](const QString& texte, void (TForm3::*gestionnaire)()) {
        auto* a = new QAction(texte, this);
        a->setMenuRole(QAction::NoRole);
        MainMenu1->addAction(a);
        // An error of the command goes to the default error box; the window stays.
        connect(a, &QAction::triggered, this, Garde([this, gestionnaire] { (this->*gestionnaire)(); }));
        return a;
    };
    naturellementstable1 = commande(QStringLiteral("Naturellement stable"), &TForm3::naturellementstable1Click);
    Naturellementinstable1 = commande(QStringLiteral("Naturellement instable"), &TForm3::Naturellementinstable1Click);
}

// Nothing to set at creation: the constructor builds the whole definition.
void TForm3::FormCreate() {}

void TForm3::FormShow() {
    // Every opening takes the right-hand strip of the screen, blank.
    PoserBande();
    Image1->hide();
}

// 510 pixels wide and the screen's height less 27, frame included, against
// the screen's right edge.
void TForm3::PoserBande() {
    const QMargins cadre = MargesCadre();
    cadrePose_ = cadre;
    SetWidth(510 - cadre.left() - cadre.right());
    SetHeight(Screen::Height() - 27 - cadre.top() - cadre.bottom());
    PlacerCadre(Screen::Width() - 510, 0);
}

// At the first opening the frame is known only once the window is shown, and
// a window manager tells it later still: the strip is laid out again once,
// when the frame becomes known. After that the student's moves stand.
bool TForm3::CadreAttendu() const { return isVisible() && cadrePose_.isNull() && !MargesCadre().isNull(); }

void TForm3::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    if (event->spontaneous()) return;
    Garder([this] {
        if (CadreAttendu()) PoserBande();
    });
    QTimer::singleShot(0, this, Garde([this] {
                           if (CadreAttendu()) PoserBande();
                       }));
}

void TForm3::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    Garder([this] {
        if (CadreAttendu()) PoserBande();
    });
}

void TForm3::PlacerCadre(int gauche, int haut) {
    // A hidden window that was shown before reports no frame, so Qt would put
    // its client area, not its frame, at the given point: add the frame it had.
    QMargins cadre;
    if (testAttribute(Qt::WA_WState_Created) && !isVisible()) cadre = MargesCadre();
    move(gauche + cadre.left(), haut + cadre.top());
}

void TForm3::FormClose() { SetCaption(CaptionNeutre); }

void TForm3::naturellementstable1Click() { Choisir(CaptionStable, FichierStable); }

void TForm3::Naturellementinstable1Click() { Choisir(CaptionInstable, FichierInstable); }

void TForm3::Choisir(const QString& caption, const QString& fichier) {
    SetCaption(caption);
    Image1->show();
    Image1->Picture().LoadFromFile(fichier);
    // A newly loaded picture is read from its top.
    Defilement->verticalScrollBar()->setValue(0);
}
