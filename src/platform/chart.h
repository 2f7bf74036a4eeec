#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/chart_echelle.h"

class TChart;
class QPainter;

// An axis of a chart. Direct stores of Minimum and Maximum are refused with
// AxisException when they would cross the other bound; the mouse zoom uses
// SetMinMax, which is never refused.
class TChartAxis {
public:
    explicit TChartAxis(TChart* chart, double minimum, double maximum);

    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    PlageAxe Plage() const { return {minimum_, maximum_}; }
    // Refused (range unchanged) when the value is above Maximum:
    // "La valeur minimum de l'axe doit être <= Maximum". Equal is accepted.
    void SetMinimum(double valeur);
    // Refused when the value is below Minimum:
    // "La valeur maximum de l'axe doit être >= Minimum". Equal is accepted.
    void SetMaximum(double valeur);
    // Sets both bounds: automatic settings off, a minimum above the maximum
    // swapped, the range kept at least 1E-10 wide by raising the maximum.
    void SetMinMax(double minimum, double maximum);

    // Saved and given back by the zoom's undo, switched off by SetMinMax; the
    // program's charts keep them off, so they never rescale an axis here.
    bool Automatic = false;
    bool AutomaticMinimum = false;
    bool AutomaticMaximum = false;

    QString Title;
    QFont TitleFont;  // Arial, 11-pixel characters, until set
    QColor TitleColor = Qt::black;
    bool LabelsVisible = true;
    QFont LabelsFont;  // Arial, 11-pixel characters, until set
    int TickLength = 4;
    int MinorTickLength = 2;
    int MinorTickCount = 3;
    bool TicksDotted = false;
    QColor TickColor = Qt::black;
    QColor MinorTickColor = Qt::black;

private:
    friend class TChart;
    // Sets both bounds as given, without refusal (the undo puts saved ranges back).
    void Placer(double minimum, double maximum);

    TChart* chart_;
    double minimum_;
    double maximum_;
};

// A line through its points in order, without marks. Points are kept in
// ascending x: a point not below the last x is appended, a smaller one is
// inserted after the last point whose x does not exceed it.
class TFastLineSeries {
public:
    TFastLineSeries(TChart* chart, QString title, QColor color, bool showInLegend);

    void Clear();
    void AddXY(double x, double y);
    int Count() const { return static_cast<int>(points_.size()); }
    double XValue(int i) const { return points_[static_cast<std::size_t>(i)].x(); }
    double YValue(int i) const { return points_[static_cast<std::size_t>(i)].y(); }
    const std::vector<QPointF>& Points() const { return points_; }

    QString Title;
    QColor SeriesColor;
    bool ShowInLegend;

private:
    TChart* chart_;
    std::vector<QPointF> points_;
};

enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };

// A two-dimensional chart with a bottom and a left axis, fast line series, the
// built-in rubber-band zoom (animated or not), right-button pan and undo.
class TChart : public QWidget {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    TChartAxis& BottomAxis() { return bottom_; }
    TChartAxis& LeftAxis() { return left_; }
    const TChartAxis& BottomAxis() const { return bottom_; }
    const TChartAxis& LeftAxis() const { return left_; }

    // Series are owned by the chart and drawn in the order they were added.
    TFastLineSeries* AjouterSerie(const QString& title, QColor color, bool showInLegend = true);
    const std::vector<std::unique_ptr<TFastLineSeries>>& Series() const { return series_; }

    // Look.
    QString Title;
    QFont TitleFont;
    QColor TitleColor = Qt::blue;
    Qt::Alignment TitleAlignment = Qt::AlignHCenter;
    bool LegendVisible = true;  // below the plot, lists the series shown in the legend
    QFont LegendFont;
    QColor BackColor = Qt::white;
    int MarginTop = 4;     // percent of the chart's height
    int MarginBottom = 4;
    int MarginLeft = 3;    // percent of the chart's width
    int MarginRight = 3;

    // Mouse.
    bool AllowZoom = true;
    bool AnimatedZoom = false;
    int AnimatedZoomSteps = 8;
    TPanningMode AllowPanning = pmBoth;

    // Undoes the zoom and pan: saved ranges back, if any; redraws in any case.
    void UndoZoom();
    bool ZoomEnregistre() const;

    // The plot rectangle of the layout for the chart's size and settings (laid
    // out again first if anything changed since the last paint): left/top inside,
    // right/bottom (left + width, top + height) outside, as QRect::contains has
    // it. The 3-D offsets are always 0 here.
    QRect ChartRect() const;
    int ChartXOffset() const { return 0; }
    int ChartYOffset() const { return 0; }

    // Client pixel to axis values through that layout and the current ranges
    // (nothing clamped; a plot under one pixel wide or high gives 0 on that axis).
    QPointF PixelEnValeurs(QPointF pixel) const;
    // The mapping between values and client pixels of the current layout.
    Projection ProjectionEcran() const;
    // The pointer's screen position, read now, as axis values.
    QPointF PointeurEnValeurs() const;

    // Print resolution: negative percentages lay the chart out on a larger
    // surface (-25 on 125 %, -100 on 200 %) that is then scaled to the rectangle.
    int PrintResolution = 0;
    void DessinerDans(QPainter& painter, const QRect& rectangle);
    QSize SurfaceImpression() const;  // the surface DessinerDans lays the chart out on

    // The one drawing function, laid out for the given rectangle.
    void draw(QPainter& painter, const QRect& rectangle);
    QSize sizeHint() const override { return {400, 300}; }

    // Events given to the window that owns the chart.
    std::function<void()> OnDblClick;
    std::function<void(int x, int y)> OnMouseMove;

    // For tests: the number of times the chart has drawn itself on screen
    // (paint events, grabs included).
    int NombreDessins() const { return nombreDessins_; }

    // Marks the chart for redrawing (series and axes call it).
    void Invalider();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Zoomer(QPoint depart, QPoint arrivee);
    void Deplacer(QPoint depuis, QPoint vers);
    void Enregistrer();
    struct Impl;
    std::unique_ptr<Impl> d_;
    TChartAxis bottom_;
    TChartAxis left_;
    std::vector<std::unique_ptr<TFastLineSeries>> series_;
    int nombreDessins_ = 0;
};
