/*
 * Turns axis ranges into pixels, tick labels and clipped curves, without drawing anything itself.
 * Projection maps values to pixels in a plot rectangle and back, with y growing upward. For
 * labels, ChoisirGraduations starts from PasRond, fills a candidate set through RemplirValeurs and
 * moves on with PasSuivant until the texts have room; the step it settles on is of the kind
 * SousGraduations divides. DecouperPolyligne cuts a series to a rectangle. The functions keep no
 * shared state, so they can be called in any order.
 */
#include "platform/chart_echelle.h"

#include <algorithm>
#include <cmath>

PlageAxe PlageAxe::Normalisee(double minimum, double maximum) {
    if (minimum > maximum) {
        std::swap(minimum, maximum);
    }
    // Runs after the swap, so the difference is not negative here: 5 and 5 become 5 to 5 + 1E-10.
    if (maximum - minimum < 1E-10) {
        maximum = minimum + 1E-10;
    }
    return {minimum, maximum};
}

// Each bound covers a third of its own gap, so 0..9 aimed at 3..6 gives 1..8. Two thirds of the
// gap remain after each call.
PlageAxe PlageAxe::VersCible(const PlageAxe& cible) const {
    return {Minimum + (cible.Minimum - Minimum) / 3, Maximum + (cible.Maximum - Maximum) / 3};
}

Projection::Projection(QRect zone, PlageAxe x, PlageAxe y) : zone_(zone), x_(x), y_(y) {
    // A range of zero width is kept out of the division; PixelX and PixelY then answer with the
    // middle of the zone.
    if (x.Largeur() != 0) {
        echelleX_ = zone.width() / x.Largeur();
    }
    if (y.Largeur() != 0) {
        echelleY_ = zone.height() / y.Largeur();
    }
}

double Projection::PixelX(double x) const {
    if (echelleX_ == 0) {
        return zone_.left() + zone_.width() / 2.0;
    }
    return zone_.left() + (x - x_.Minimum) * echelleX_;
}

double Projection::PixelY(double y) const {
    if (echelleY_ == 0) {
        return zone_.top() + zone_.height() / 2.0;
    }
    // Measured down from Maximum because pixel y grows downward: with top 10, height 100 and range
    // 0..50, value 50 lands on 10 and value 0 on 110.
    return zone_.top() + (y_.Maximum - y) * echelleY_;
}

// Inverse of PixelX. Pixels outside the zone extrapolate beyond the range.
double Projection::ValeurX(double px) const {
    if (zone_.width() < 1) {
        return 0;
    }
    return x_.Minimum + (px - zone_.left()) * (x_.Maximum - x_.Minimum) / zone_.width();
}

double Projection::ValeurY(double py) const {
    if (zone_.height() < 1) {
        return 0;
    }
    return y_.Maximum - (py - zone_.top()) * (y_.Maximum - y_.Minimum) / zone_.height();
}

// Smallest 1, 2 or 5 times a power of ten that is not below the argument: 37 has power 10, so 10
// and 20 fail and 50 is returned.
double PasRond(double auMoins) {
    // Written as a negation so that NaN is caught along with zero and negatives, before log10.
    if (!(auMoins > 0) || !std::isfinite(auMoins)) {
        return 1;
    }
    double puissance = std::pow(10.0, std::floor(std::log10(auMoins)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // A small tolerance keeps 0.3 / 3 from being read as just above 0.1.
        if (m * puissance >= auMoins * (1 - 1E-12)) {
            return m * puissance;
        }
    }
    return 10 * puissance;
}

double PasSuivant(double pas) {
    // The 1E-9 keeps a power of ten whose logarithm falls just under a whole number in its own
    // decade.
    double puissance = std::pow(10.0, std::floor(std::log10(pas) + 1E-9));
    double m = pas / puissance;
    // The limits lie between the expected 1, 2 and 5, so rounding in the division cannot change
    // the choice: 0.2 gives 0.5, then 0.5 gives 1.
    if (m < 1.5) {
        return 2 * puissance;
    }
    if (m < 3.5) {
        return 5 * puissance;
    }
    return 10 * puissance;
}

int DecimalesDuPas(double pas) {
    if (!(pas > 0) || !std::isfinite(pas)) {
        return 0;
    }
    // 0.05 has exponent -2 and needs two decimals; 20 has exponent 1, and the clamp turns -1 into
    // 0.
    int exposant = static_cast<int>(std::floor(std::log10(pas) + 1E-9));
    return std::clamp(-exposant, 0, 15);
}

QString TexteGraduation(double valeur, int decimales) {
    if (std::fabs(valeur) >= 1E15) {
        return QString::number(valeur, 'g', 6).toUpper();
    }
    // A value that rounds to zero is written without its sign.
    if (std::fabs(valeur) < 0.5 * std::pow(10.0, -decimales)) {
        valeur = 0;
    }
    return QString::number(valeur, 'f', decimales);
}

namespace {

// Labels for a step; the count is bounded so that a degenerate range cannot loop.
void RemplirValeurs(PlageAxe plage, double pas, Graduations& g) {
    g.Pas = pas;
    g.Decimales = DecimalesDuPas(pas);
    g.Valeurs.clear();
    g.Textes.clear();
    // Lets a bound that misses a multiple of the step only by rounding keep its label.
    const double tolerance = pas * 1E-9;
    const double premier = std::ceil((plage.Minimum - tolerance) / pas);
    const double dernier = std::floor((plage.Maximum + tolerance) / pas);
    // Checked before the conversion to int. The lists stay empty in this case, and the caller then
    // judges the step by spacing alone.
    if (!std::isfinite(premier) || !std::isfinite(dernier) || dernier - premier > 500) {
        return;
    }
    const int nombre = static_cast<int>(dernier - premier);
    for (int i = 0; i <= nombre; ++i) {
        // Multiplying a whole index avoids the drift of repeated addition. Range 0..1 with step
        // 0.2 runs from index 0 to 5, six labels.
        double v = (premier + i) * pas;
        if (std::fabs(v) < tolerance) {
            v = 0;
        }
        g.Valeurs.push_back(v);
        g.Textes.push_back(TexteGraduation(v, g.Decimales));
    }
}

}  // namespace

// The taille callback must measure a text along the axis, in the unit of longueurPixels.
Graduations ChoisirGraduations(PlageAxe plage, double longueurPixels, double espacementMinimum,
                               const std::function<double(const QString&)>& taille) {
    Graduations g;
    if (!std::isfinite(plage.Minimum) || !std::isfinite(plage.Maximum) || !(longueurPixels > 0)) {
        return g;
    }
    if (plage.Largeur() == 0) {
        g.Decimales = 2;
        g.Valeurs.push_back(plage.Minimum);
        g.Textes.push_back(QString::number(plage.Minimum, 'g', 6));
        return g;
    }
    const double largeur = std::fabs(plage.Largeur());
    double pas = PasRond(largeur * std::max(espacementMinimum, 1.0) / longueurPixels);
    // For 0..10 over 200 pixels with a minimum spacing of 30, 1.5 rounds to step 2, 40 pixels
    // apart. A label 36 long needs 43.2, so step 5 is tried next.
    for (int essai = 0; essai < 64; ++essai) {
        RemplirValeurs(plage, pas, g);
        double plusGrand = 0;
        for (const QString& t : g.Textes) {
            plusGrand = std::max(plusGrand, taille(t));
        }
        const double espacement = pas * longueurPixels / largeur;
        if (espacement >= std::max(1.2 * plusGrand, espacementMinimum)) {
            break;
        }
        pas = PasSuivant(pas);
    }
    return g;
}

std::vector<double> SousGraduations(PlageAxe plage, double pas, int nombre) {
    std::vector<double> v;
    if (!(pas > 0) || nombre <= 0 || !std::isfinite(plage.Minimum) || !std::isfinite(plage.Maximum)) {
        return v;
    }
    const double tolerance = pas * 1E-9;
    // Rounding outward includes the partial intervals at both ends. For 1..5 with step 2,
    // multiples 0 to 6 are walked and the test below drops what lies outside.
    const double premier = std::floor(plage.Minimum / pas);
    const double dernier = std::ceil(plage.Maximum / pas);
    if (dernier - premier > 500) {
        return v;
    }
    const int intervalles = static_cast<int>(dernier - premier);
    for (int k = 0; k < intervalles; ++k) {
        // Starts at 1 and stops at nombre, leaving the multiples of the step to the main ticks.
        for (int i = 1; i <= nombre; ++i) {
            double x = (premier + k + static_cast<double>(i) / (nombre + 1)) * pas;
            if (x >= plage.Minimum - tolerance && x <= plage.Maximum + tolerance) {
                v.push_back(x);
            }
        }
    }
    return v;
}

namespace {

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing is left.
bool DecouperSegment(QPointF& a, QPointF& b, const QRectF& z) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - z.left(), z.right() - a.x(), a.y() - z.top(), z.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge: no crossing to compute, only which side it lies
        // on.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
        } else {
            const double t = q[i] / p[i];
            // Negative p means entering, so the latest entry counts; otherwise the earliest exit
            // does. From (-10,5) to (10,5) in a 0..10 square, t0 becomes 0.5 and the cut starts at
            // (0,5).
            if (p[i] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
            if (t0 > t1) {
                return false;
            }
        }
    }
    // Both ends are computed before a is overwritten, since each uses its original value.
    const QPointF debut(a.x() + t0 * dx, a.y() + t0 * dy);
    const QPointF fin(a.x() + t1 * dx, a.y() + t1 * dy);
    a = debut;
    b = fin;
    return true;
}

}  // namespace

// Returns one polygon per visible stretch; fewer than two points give none. A segment with both
// ends outside can still cross the zone and then forms a piece of its own.
std::vector<QPolygonF> DecouperPolyligne(const std::vector<QPointF>& points, const QRectF& zone) {
    std::vector<QPolygonF> morceaux;
    QPolygonF courant;
    for (std::size_t i = 1; i < points.size(); ++i) {
        QPointF a = points[i - 1], b = points[i];
        const bool aDedans = zone.left() <= a.x() && a.x() <= zone.right() && zone.top() <= a.y() && a.y() <= zone.bottom();
        const bool bDedans = zone.left() <= b.x() && b.x() <= zone.right() && zone.top() <= b.y() && b.y() <= zone.bottom();
        if (aDedans && bDedans) {
            if (courant.isEmpty()) {
                courant << a;
            }
            courant << b;
            continue;
        }
        if (!DecouperSegment(a, b, zone)) {
            if (!courant.isEmpty()) {
                morceaux.push_back(std::move(courant));
                courant = QPolygonF();
            }
            continue;
        }
        if (!aDedans && !courant.isEmpty()) {
            morceaux.push_back(std::move(courant));
            courant = QPolygonF();
        }
        if (courant.isEmpty()) {
            courant << a;
        }
        courant << b;
        // The curve leaves the zone here, so the piece is closed; otherwise its re-entry would be
        // joined by a false line.
        if (!bDedans) {
            morceaux.push_back(std::move(courant));
            courant = QPolygonF();
        }
    }
    // Keeps the last stretch when the series ends inside the zone.
    if (courant.size() > 1) {
        morceaux.push_back(std::move(courant));
    }
    return morceaux;
}

int LargeurEchantillon(int texteLePlusLarge) {
    // 55 % in whole numbers, rounded to the nearest, halves to even.
    const long long n = 55LL * texteLePlusLarge;
    long long q = n / 100;
    const long long r = n % 100;
    // 10 gives 5.5, rounded to 6, and returns 10; 30 gives 16.5, rounded to 16, and returns 20.
    if (r > 50 || (r == 50 && q % 2 != 0)) {
        ++q;
    }
    return static_cast<int>(q) + 4;
}

QSize SurfaceImpression(QSize ecran, int resolution) {
    if (resolution >= 0) {
        return ecran;
    }
    // A resolution of -25 gives factor 1.25, so 400 by 300 becomes 500 by 375.
    const double facteur = (100.0 - resolution) / 100.0;
    return {static_cast<int>(std::nearbyint(ecran.width() * facteur)),
            static_cast<int>(std::nearbyint(ecran.height() * facteur))};
}
