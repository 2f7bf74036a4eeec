#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include "platform/form.h"
#include "platform/printer.h"
#include "platform/richedit.h"

class QAction;
class QMenuBar;

// The help viewer: shows the help document of the main window's topic,
// loaded anew at each opening, and prints it.
class TOKBottomDlg1 : public TForm {
    Q_OBJECT
public:
    TOKBottomDlg1();

    TRichEdit* RichEditaide = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* Impression1 = nullptr;
    QAction* Imprimer1 = nullptr;
    TPrintDialog PrintDialog1;

    void FormCreate();
    void FormShow() override;
    void Imprimer1Click();

    // Margins of 5 % of the width at the sides and 4 % of the height at the
    // top and bottom, rounded to the nearest pixel, ties to even.
    static QRect RectangleImpression(int largeurPage, int hauteurPage);

    // The window's size with its frame, as the opening steps reckon it.
    int LargeurCadre() const;
    int HauteurCadre() const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QMargins CadreConnu() const;  // the frame, also while hidden
    void Placer();
    void PrendreLeCadre();

    int ouvertures_ = 0;
    bool cadrePris_ = false;  // the size has been made to include the frame
    QMargins cadre_;          // the frame, still known while the window is hidden
};

extern TOKBottomDlg1* OKBottomDlg1;
