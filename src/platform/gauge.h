#pragma once

#include <QColor>
#include <QWidget>

enum TGaugeKind { gkPie, gkVerticalBar };

// A gauge that fills with its progress: a pie clockwise from twelve o'clock or
// a vertical bar from the bottom. It repaints only when its whole percentage changes.
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(TGaugeKind kind, QWidget* parent = nullptr);

    TGaugeKind Kind() const { return kind_; }
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    int Progress() const { return progress_; }
    void SetProgress(int valeur);  // clamped into MinValue..MaxValue
    int PercentDone() const;       // whole percentage, rounded down

    QColor ForeColor = Qt::black;
    QColor BackColor = Qt::white;  // the unfilled part
    QColor Color;                  // around a pie; invalid leaves the parent's colour
    bool ShowText = false;

    void draw(QPainter& painter, const QRect& rectangle) const;
    QSize sizeHint() const override;
    int NombreDessins() const { return nombreDessins_; }  // for tests

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGaugeKind kind_;
    int min_ = 0;
    int max_ = 1000;
    int progress_ = 0;
    int nombreDessins_ = 0;
};
