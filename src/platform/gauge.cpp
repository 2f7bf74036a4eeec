/*
 * Draws a progress gauge, as a pie or a vertical bar, from a value held between two bounds. The
 * setters keep the minimum at or below the maximum and the progress between them, and PercentDone
 * turns the three into the whole percentage that both the drawing and the repaint test use.
 * Painting the widget goes through draw, which can also be called with another painter and
 * rectangle.
 */
#include "platform/gauge.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

#include "platform/garde.h"

TGauge::TGauge(TGaugeKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void TGauge::SetMinValue(int v) {
    if (v == min_) return;
    min_ = v;
    // The bound just set wins and pulls the other along: a minimum of 1200 on 0..1000 gives
    // 1200..1200. std::clamp needs ordered bounds, so this comes first.
    if (max_ < min_) max_ = min_;
    progress_ = std::clamp(progress_, min_, max_);
    update();
}

void TGauge::SetMaxValue(int v) {
    if (v == max_) return;
    max_ = v;
    if (min_ > max_) min_ = max_;
    progress_ = std::clamp(progress_, min_, max_);
    update();
}

int TGauge::PercentDone() const {
    // Computed in 64 bits, since the width of the range or the product by 100 can overflow an int.
    // A progress of 299 on 0..1000 gives 29.
    const long long etendue = static_cast<long long>(max_) - min_;
    if (etendue == 0) return 0;
    return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / etendue);
}

void TGauge::SetProgress(int valeur) {
    const int avant = PercentDone();
    progress_ = std::clamp(valeur, min_, max_);
    // Ten gauges of a run change every step: only a new whole percentage is worth a repaint.
    if (PercentDone() != avant) update();
}

QSize TGauge::sizeHint() const { return kind_ == gkPie ? QSize(121, 121) : QSize(25, 456); }

void TGauge::draw(QPainter& painter, const QRect& rectangle) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, kind_ == gkPie);
    const int pourcent = PercentDone();
    const QRect cadre = rectangle.adjusted(0, 0, -1, -1);
    // The outline's pen runs through the middle of the edge pixels.
    const QRectF cercle = QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen contour(Qt::black);
    contour.setWidth(1);

    if (kind_ == gkPie) {
        if (Color.isValid()) painter.fillRect(rectangle, Color);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BackColor);
        painter.drawEllipse(cercle);
        if (pourcent > 0) {
            painter.setBrush(ForeColor);
            // From twelve o'clock, clockwise (Qt counts angles anticlockwise in 1/16 degree).
            painter.drawPie(cercle, 90 * 16, -pourcent * 360 * 16 / 100);
        }
        painter.setPen(contour);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(cercle);
    } else {
        painter.fillRect(rectangle, BackColor);
        // For a height of 456 at 50 %, the bar takes 228 rows. QRect::bottom() is the last row
        // inside, hence the + 1 when the top of the bar is worked out.
        const int hauteur = rectangle.height() * pourcent / 100;
        if (hauteur > 0) {
            painter.fillRect(QRect(rectangle.left(), rectangle.bottom() + 1 - hauteur, rectangle.width(), hauteur),
                             ForeColor);
        }
        painter.setPen(contour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cadre);
    }

    if (ShowText) {
        painter.setPen(Qt::black);
        painter.drawText(rectangle, Qt::AlignCenter, QString::number(pourcent) + QLatin1Char('%'));
    }
    painter.restore();
}

void TGauge::paintEvent(QPaintEvent* event) {
    (void)event;
    Garder([&] {
        ++nombreDessins_;
        QPainter painter(this);
        draw(painter, rect());
    });
}
