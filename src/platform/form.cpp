#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <vector>

#include "core/exceptions.h"
#include "platform/application.h"
#include "platform/garde.h"

namespace {

std::optional<QRect>& EcranImpose() {
    static std::optional<QRect> ecran;
    return ecran;
}

std::optional<QRect>& ZoneImposee() {
    static std::optional<QRect> zone;
    return zone;
}

QRect EcranReel() {
    QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

namespace Screen {

int Width() { return EcranImpose() ? EcranImpose()->width() : EcranReel().width(); }

int Height() { return EcranImpose() ? EcranImpose()->height() : EcranReel().height(); }

QRect ZoneTravail() {
    if (ZoneImposee()) return *ZoneImposee();
    if (EcranImpose()) return *EcranImpose();
    QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
}

void ImposerPourTests(std::optional<QRect> ecran, std::optional<QRect> zoneTravail) {
    EcranImpose() = ecran;
    ZoneImposee() = zoneTravail;
}

void SetCursor(TCursor curseur) {
    if (curseur == crDefault) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        return;
    }
    Qt::CursorShape forme = Qt::ArrowCursor;
    switch (curseur) {
    case crHourGlass: forme = Qt::WaitCursor; break;
    case crCross: forme = Qt::CrossCursor; break;
    case crArrow:
    case crDefault: forme = Qt::ArrowCursor; break;
    }
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(forme));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(forme));
    }
}

TCursor Cursor() {
    const QCursor* curseur = QGuiApplication::overrideCursor();
    if (!curseur) return crDefault;
    switch (curseur->shape()) {
    case Qt::WaitCursor: return crHourGlass;
    case Qt::CrossCursor: return crCross;
    default: return crArrow;
    }
}

}  // namespace Screen

TForm::TForm(QWidget* parent) : QMainWindow(parent) {
    // Every window is a top-level window of its own, so a secondary window
    // can be shown while the others are hidden.
    setWindowFlag(Qt::Window, true);
    setCentralWidget(new QWidget(this));
    if (!QApplication::windowIcon().isNull()) setWindowIcon(QApplication::windowIcon());
    if (Application) Application->EnregistrerFenetre(this);
}

TForm::~TForm() {
    if (boucleModale_) boucleModale_->exit();
    if (Application) Application->RetirerFenetre(this);
}

void TForm::setVisible(bool visible) {
    const bool montrer = visible && !isVisible();
    if (montrer) {
        Garder([this] { FormShow(); });
        PlacerPremiereFois();
    }
    QMainWindow::setVisible(visible);
    if (montrer && placeVoulue_) {
        // Shown, the window has its frame: the place is the frame's.
        move(*placeVoulue_);
        placeVoulue_.reset();
    }
    if (!visible && boucleModale_) boucleModale_->exit();
}

void TForm::Placer(QPoint place) {
    move(place);
    if (!isVisible()) placeVoulue_ = place;
}

void TForm::PlacerPremiereFois() {
    if (dejaMontree_) return;
    dejaMontree_ = true;
    // Centred once; later showings keep the place the window has.
    if (Position == poScreenCenter) {
        SetLeft(std::max(0, (Screen::Width() - Width()) / 2));
        SetTop(std::max(0, (Screen::Height() - Height()) / 2));
    }
}

void TForm::Show() {
    if (!isVisible()) setVisible(true);
    raise();
    activateWindow();
}

int TForm::ShowModal() {
    if (isVisible()) throw EInvalidOperation(Messages::ModaleVisible);

    QPointer<QWidget> active = QApplication::activeWindow();
    std::vector<QPointer<QWidget>> desactivees;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && qobject_cast<TForm*>(w) && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            desactivees.emplace_back(w);
        }
    }

    // A window that stays above the others (an open help viewer) must not
    // hide the modal window: the modal window stays above it while it is open.
    bool auDessusAjoute = false;
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        for (const auto& w : desactivees) {
            if (w->windowFlags() & Qt::WindowStaysOnTopHint) auDessusAjoute = true;
        }
        if (auDessusAjoute) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }

    modal_ = true;
    modalResult_ = mrNone;
    // Application-modal as well, so that the window manager's close requests
    // to the disabled windows are refused while this one is open.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    boucleModale_ = &boucle;
    Show();
    if (isVisible()) boucle.exec(QEventLoop::DialogExec);
    boucleModale_ = nullptr;
    modal_ = false;
    // The loop also ends when the application is told to end.
    if (isVisible()) hide();
    setWindowModality(Qt::NonModal);
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (auDessusAjoute) setWindowFlag(Qt::WindowStaysOnTopHint, false);

    for (const auto& w : desactivees) {
        if (w) w->setEnabled(true);
    }
    if (active && active->isVisible()) active->activateWindow();
    return modalResult_;
}

void TForm::Close() { close(); }

void TForm::SetModalResult(int resultat) {
    modalResult_ = resultat;
    if (modal_ && resultat != mrNone) {
        if (!FermerSiPermis()) modalResult_ = mrNone;
    }
}

bool TForm::FermerSiPermis() {
    bool permis = true;
    bool reussi = false;
    Garder([&] {
        FormCloseQuery(permis);
        reussi = true;
    });
    // A close query that fails keeps the window open.
    if (!reussi || !permis) return false;
    Garder([this] { FormClose(); });
    hide();
    if (Application && Application->MainForm() == this) Application->Terminate();
    return true;
}

void TForm::closeEvent(QCloseEvent* event) {
    // FermerSiPermis hides the window itself; the event only says whether it closed.
    if (!isVisible()) {
        event->accept();
        return;
    }
    bool ferme = false;
    if (modal_ && modalResult_ == mrNone) {
        modalResult_ = mrCancel;
        ferme = FermerSiPermis();
        if (!ferme) modalResult_ = mrNone;
    } else {
        ferme = FermerSiPermis();
    }
    event->setAccepted(ferme);
}

QMargins TForm::MargesCadre() const {
    const QWindow* fenetre = windowHandle();
    return fenetre != nullptr ? fenetre->frameMargins() : QMargins();
}

// Computed from the window's size rather than read from the central widget,
// whose geometry is only laid out once the window has been shown.
int TForm::ClientWidth() const { return width(); }

int TForm::ClientHeight() const {
    int menu = 0;
    if (QWidget* barre = menuWidget(); barre && !barre->isHidden()) {
        menu = barre->hasHeightForWidth() ? barre->heightForWidth(width()) : barre->sizeHint().height();
    }
    return height() - menu;
}

void TForm::SetClientWidth(int v) { resize(width() + v - ClientWidth(), height()); }

void TForm::SetClientHeight(int v) { resize(width(), height() + v - ClientHeight()); }
