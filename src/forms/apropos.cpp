/*
 * Builds the about box in its constructor from fixed pixel positions: a bevelled panel with the
 * icon and labels, and an OK button below. Font and palette are set on the form before the
 * children exist, so the labels are measured in the font they inherit. Enter is turned into a
 * click on OK, so both end in the one handler that sets mrOk.
 */
#include "forms/apropos.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include "forms/icone.h"
#include "platform/garde.h"

TAboutBox* AboutBox = nullptr;

namespace {

// A panel framed by a lowered outer bevel around a raised inner one.
class PanneauBiseaute : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The base paintEvent is not called, so both bevels are drawn here in full, in the palette's
    // colours at the time of painting.
    void paintEvent(QPaintEvent*) override {
        Garder([this] {
            QPainter p(this);
            const QColor clair = palette().color(QPalette::Light);
            const QColor sombre = palette().color(QPalette::Dark);
            const QRect r = rect().adjusted(0, 0, -1, -1);
            Biseau(p, r, sombre, clair);                         // outer, lowered
            Biseau(p, r.adjusted(1, 1, -1, -1), clair, sombre);  // inner, raised
        });
    }

private:
    // The second colour is drawn last and wins the two corners both pairs share, bottom left and
    // top right; swapping the colours turns a lowered bevel into a raised one.
    static void Biseau(QPainter& p, const QRect& r, const QColor& hautGauche, const QColor& basDroite) {
        p.setPen(hautGauche);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(basDroite);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

QLabel* Etiquette(QWidget* parent, int gauche, int haut, const QString& texte) {
    auto* etiquette = new QLabel(texte, parent);
    etiquette->move(gauche, haut);
    etiquette->adjustSize();
    return etiquette;
}

}  // namespace

TAboutBox::TAboutBox() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("A propos...."));
    Position = poScreenCenter;
    QFont police(QStringLiteral("Liberation Sans"));
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(11);
    setFont(police);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);
    setAutoFillBackground(true);
    setFixedSize(298, 213);

    QWidget* client = centralWidget();

    Panel1 = new PanneauBiseaute(client);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setPixmap(IconeProgramme());
    // Stretches the 32 x 32 icon over the 65 x 57 label.
    ProgramIcon->setScaledContents(true);

    ProductName = Etiquette(Panel1, 88, 16, QStringLiteral("Simulateur boucle d'asservissement."));
    Version = Etiquette(Panel1, 88, 40, QStringLiteral("Version 1.1"));
    Credit = Etiquette(Panel1, 8, 80, QStringLiteral("par Ludvarek (Lycée Tilmoz2, Quenvaloir)"));
    Comments = Etiquette(Panel1, 8, 104, QStringLiteral("contact\u00A0: votre professeur"));
    Comments->setWordWrap(true);
    Comments->setFixedWidth(132);
    // adjustSize measured the text unwrapped; at 132 pixels wide it may need more lines, so the
    // height is worked out again.
    Comments->setFixedHeight(Comments->heightForWidth(132));
    QPalette bleu = Comments->palette();
    bleu.setColor(QPalette::WindowText, Qt::blue);
    Comments->setPalette(bleu);
    Label1 = Etiquette(Panel1, 8, 120, QStringLiteral("pour commentaires et informations..."));

    OKButton = new QPushButton(QStringLiteral("OK"), client);
    // Centred in the 298 pixel width: 111 on the left, 298 - 111 - 75 = 112 on the right.
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, Garde([this] { SetModalResult(mrOk); }));
}

// CreateForm calls this on the window it makes, so it must exist even with nothing left to set.
void TAboutBox::FormCreate() {}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKButton->click();
        return;
    }
    TForm::keyPressEvent(event);
}
