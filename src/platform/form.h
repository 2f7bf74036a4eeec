#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

class QEventLoop;

enum TCursor { crDefault, crHourGlass, crCross, crArrow };
enum TPosition { poDesigned, poScreenCenter };

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// The screen object: size of the primary display, work area and the
// application-wide cursor. Tests may impose a screen size.
namespace Screen {
int Width();
int Height();
QRect ZoneTravail();  // the desktop's work area (screen less the task bar)
// An imposed screen without a work area uses the screen as its work area;
// nullopt gives the real display back.
void ImposerPourTests(std::optional<QRect> ecran, std::optional<QRect> zoneTravail = std::nullopt);
void SetCursor(TCursor curseur);
TCursor Cursor();
}  // namespace Screen

// A window of the program: created hidden, lives until the program ends,
// closing a secondary window only hides it.
class TForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Modeless show: from hidden, runs FormShow (an error there is reported and
    // the window shown all the same), shows and brings to the front; when
    // already visible, only brings it to the front.
    void Show();
    // Modal show: refused with EInvalidOperation when visible; otherwise
    // disables the other visible enabled windows, shows, waits until hidden,
    // enables them again, returns ModalResult.
    int ShowModal();
    // Asks the window to close (FormCloseQuery, then FormClose, then hide).
    void Close();

    bool Visible() const { return isVisible(); }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& texte) { setWindowTitle(texte); }

    // Left and Top are the place of the window with its frame. A hidden
    // window keeps the place asked for and takes it once shown, when the
    // system's frame is known.
    int Left() const { return placeVoulue_ && !isVisible() ? placeVoulue_->x() : x(); }
    int Top() const { return placeVoulue_ && !isVisible() ? placeVoulue_->y() : y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int v) { Placer(QPoint(v, Top())); }
    void SetTop(int v) { Placer(QPoint(Left(), v)); }
    void SetWidth(int v) { resize(v, height()); }
    void SetHeight(int v) { resize(width(), v); }
    // The system's frame around the window; empty until a window manager has framed it.
    QMargins MargesCadre() const;
    int ClientWidth() const;   // below the menu bar
    int ClientHeight() const;
    // Sizes the window so that the area below the menu bar gets this size.
    void SetClientWidth(int v);
    void SetClientHeight(int v);

    TPosition Position = poDesigned;  // poScreenCenter centres at the first showing only
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int resultat);  // non-zero closes a modal window
    bool EnModal() const { return modal_; }

    // Every showing goes through here, so FormShow and the first-showing
    // placement happen however the window is made visible.
    void setVisible(bool visible) override;

protected:
    virtual void FormShow() {}
    virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
    virtual void FormClose() {}

    void closeEvent(QCloseEvent* event) override;

private:
    void Placer(QPoint place);
    bool FermerSiPermis();  // close query, close handler, hide; false when refused
    void PlacerPremiereFois();

    int modalResult_ = 0;
    bool modal_ = false;
    bool dejaMontree_ = false;
    QEventLoop* boucleModale_ = nullptr;
    std::optional<QPoint> placeVoulue_;
};
