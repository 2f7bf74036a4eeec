#include "forms/icone.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

namespace {

// The classic sixteen-colour palette, only the entries the drawing uses.
const QColor Noir(0, 0, 0);
const QColor Gris(128, 128, 128);
const QColor Argent(192, 192, 192);
const QColor Blanc(255, 255, 255);
const QColor Rouge(255, 0, 0);
const QColor Bleu(0, 0, 255);
const QColor Marine(0, 0, 128);
const QColor Jaune(255, 255, 0);

}  // namespace

QPixmap IconeProgramme() {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Feedback path: from the shaft's end back over the top to the left.
    p.setPen(QPen(Bleu, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygon({QPoint(29, 20), QPoint(29, 4), QPoint(4, 4), QPoint(4, 11)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Bleu);
    p.drawPolygon(QPolygon({QPoint(1, 11), QPoint(8, 11), QPoint(4, 15)}));

    // Motor body with its end cap and two terminals.
    p.setPen(Noir);
    p.setBrush(Gris);
    p.drawRect(3, 14, 18, 14);
    p.setBrush(Argent);
    p.drawRect(21, 17, 3, 8);
    p.setPen(Blanc);
    p.drawLine(4, 16, 20, 16);
    p.drawLine(4, 17, 20, 17);
    p.setPen(Marine);
    p.drawLine(4, 26, 20, 26);
    p.setPen(Noir);
    p.setBrush(Jaune);
    p.drawRect(8, 11, 2, 2);
    p.drawRect(14, 11, 2, 2);

    // Shaft and a red mark turning with it.
    p.setBrush(Argent);
    p.drawRect(24, 20, 6, 2);
    p.setPen(Rouge);
    p.drawLine(30, 18, 30, 24);
    p.drawLine(31, 18, 31, 24);
    return image;
}
