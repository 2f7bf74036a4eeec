#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QPolygonF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// The plain values behind a chart: an axis range, the mapping between values
// and pixels, the choice of label steps, the clipping of curves. None of them
// needs a screen, so they are tested on their own.

// The range an axis shows, from Minimum to Maximum.
struct PlageAxe {
    double Minimum = 0;
    double Maximum = 0;

    double Largeur() const { return Maximum - Minimum; }
    bool operator==(const PlageAxe&) const = default;

    // The range the mouse zoom and pan set: a minimum above the maximum is
    // swapped, and the range is kept at least 1E-10 wide by raising the maximum.
    static PlageAxe Normalisee(double minimum, double maximum);
    // One step of the animated zoom: each bound moves a third of the way left to the target.
    PlageAxe VersCible(const PlageAxe& cible) const;
    PlageAxe Decalee(double decalage) const { return {Minimum + decalage, Maximum + decalage}; }
};

// Values to pixels and back through a plot rectangle. The rectangle's left and
// top edges are inside, its right and bottom edges (left + width, top + height)
// outside: the minimum maps to the left edge, the maximum to left + width.
// A range of zero width maps every value to the middle line.
class Projection {
public:
    Projection() = default;
    Projection(QRect zone, PlageAxe x, PlageAxe y);

    double PixelX(double x) const;
    double PixelY(double y) const;
    QPointF VersPixels(QPointF valeurs) const { return {PixelX(valeurs.x()), PixelY(valeurs.y())}; }

    // Nothing clamped; a plot under one pixel wide (high) gives 0 on that axis.
    double ValeurX(double px) const;
    double ValeurY(double py) const;
    QPointF VersValeurs(QPointF pixel) const { return {ValeurX(pixel.x()), ValeurY(pixel.y())}; }

    QRect Zone() const { return zone_; }
    PlageAxe X() const { return x_; }
    PlageAxe Y() const { return y_; }

private:
    QRect zone_;
    PlageAxe x_;
    PlageAxe y_;
    double echelleX_ = 0;  // pixels per unit, 0 for a zero-width range
    double echelleY_ = 0;
};

// The labelled values of an axis.
struct Graduations {
    double Pas = 0;             // 0 when the range has no width: one label, at the middle
    int Decimales = 0;
    std::vector<double> Valeurs;
    std::vector<QString> Textes;
};

// Steps of the form 1, 2 or 5 times a power of ten.
double PasRond(double auMoins);    // the smallest such step not below the value
double PasSuivant(double pas);     // the next larger one
int DecimalesDuPas(double pas);
QString TexteGraduation(double valeur, int decimales);

// Chooses the smallest round step whose labels stand at least espacementMinimum
// pixels apart and leave between them a gap of at least 20 % of a label's size
// (taille gives a label's size along the axis, in pixels).
Graduations ChoisirGraduations(PlageAxe plage, double longueurPixels, double espacementMinimum,
                               const std::function<double(const QString&)>& taille);

// Minor ticks: `nombre` evenly between consecutive labels, also before the
// first and after the last label as far as the range goes.
std::vector<double> SousGraduations(PlageAxe plage, double pas, int nombre);

// Cuts a polyline to a rectangle (its edges included), keeping the pieces inside.
std::vector<QPolygonF> DecouperPolyligne(const std::vector<QPointF>& points, const QRectF& zone);

// Width of a legend's colour sample for the widest legend text.
int LargeurEchantillon(int texteLePlusLarge);

// The surface a chart is laid out on for printing: negative resolutions widen
// it (-25 gives 125 %, -100 gives 200 %), in whole pixels; 0 and above keep the screen size.
QSize SurfaceImpression(QSize ecran, int resolution);
