/*
 * Lays out a line chart with a bottom and a left axis, paints it, and turns mouse drags into zooms
 * and pans. A paint goes from draw to Impl::Page, which runs Construire if its cached layout is
 * out of date, and then to Dessiner, which takes geometry from the layout and colours straight
 * from the chart. Changes to points and ranges go through Invalider and its revision counter,
 * while the plain look fields are compared with a snapshot. The mouse code maps pixels through the
 * same screen layout, and saves the ranges before changing them so that UndoZoom can put them
 * back.
 */
#include "platform/chart.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/exceptions.h"
#include "core/nombres.h"
#include "platform/garde.h"

namespace {

constexpr int SeuilZoom = 16;                 // a drag of this many pixels or less does nothing
constexpr double LignesEntreGraduations = 4;  // labels stand at least four text lines apart
constexpr int EcartTexte = 3;                 // between a label and its tick
const QColor CouleurGrille(0xd4, 0xd4, 0xd4);
const QColor CouleurCadreLegende(0x90, 0x90, 0x90);

QFont Police(int pixels) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    return f;
}

// Layouts are in pixels of the surface drawn on; a font given in points is
// taken at the screen's 96 dots per inch, so that it scales with the chart.
// What a font leaves unset comes from plain Arial, not from the window's font,
// so that the chart looks the same on any window and on paper.
QFont EnPixels(QFont f) {
    // pixelSize() is -1 for a font set in points. A 9-point font becomes 9 * 96 / 72 = 12 pixels,
    // a 10-point one 13.33, rounded to 13. The floor of 1 is there because Qt refuses a pixel size
    // of 0.
    if (f.pixelSize() <= 0) {
        f.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(f.pointSizeF() * 96.0 / 72.0))));
    }
    QFont complete = f.resolve(Police(11));
    complete.setResolveMask(QFont::AllPropertiesResolved);  // a painter then takes it as it is
    return complete;
}

// Rounds up, so the whole pixels reserved for a text are not fewer than its measured size.
int Plafond(double v) { return static_cast<int>(std::ceil(v)); }

// Painting must leave the simulation's sticky floating-point flags as they were.
class DrapeauxPreserves {
public:
    DrapeauxPreserves() { std::fegetexceptflag(&etat_, FE_ALL_EXCEPT); }
    // fesetexceptflag puts the saved state back without raising the exceptions themselves. Copying
    // is deleted so that one saved state is not restored twice.
    ~DrapeauxPreserves() { std::fesetexceptflag(&etat_, FE_ALL_EXCEPT); }
    DrapeauxPreserves(const DrapeauxPreserves&) = delete;
    DrapeauxPreserves& operator=(const DrapeauxPreserves&) = delete;

private:
    std::fexcept_t etat_{};
};

struct TexteDessine {
    QPointF base;  // start of the baseline
    QString texte;
};

// One axis's share of the layout, in surface pixels. The major ticks are in traits and the minor
// ones in petitsTraits; graduations stays empty when the axis hides its labels, though its ticks
// are still laid out.
struct AxeDessine {
    QFont policeGraduations;
    std::vector<TexteDessine> graduations;
    QVector<QLineF> traits;
    QVector<QLineF> petitsTraits;
    QVector<QLineF> grille;
    QFont policeTitre;
    TexteDessine titre;  // the left axis's title is drawn turned a quarter left about its base
};

struct ElementLegende {
    QRectF echantillon;
    TexteDessine texte;
    // Index into the chart's Series(), not into the legend: hidden series are skipped in the
    // legend but still count here.
    std::size_t serie;
};

// Everything a paint needs, in pixels of the surface: rebuilt only when the
// data, the ranges, the look or the size change.
struct MiseEnPage {
    Projection projection;
    QFont policeTitre;
    TexteDessine titre;
    AxeDessine bas;
    AxeDessine gauche;
    // One entry per series, in the chart's order, each holding the pieces of line left after
    // cutting to the plot. Dessiner pairs entry and series by index.
    std::vector<std::vector<QPolygonF>> courbes;
    QFont policeLegende;
    QRectF cadreLegende;
    std::vector<ElementLegende> legende;
};

// The settings that change the layout; compared at each paint, since the
// windows set them as plain fields.
struct ApparenceAxe {
    // A field that Construire reads from an axis belongs here and in ApparenceDe, or a change to
    // it would leave the old layout in the cache. Colours and TicksDotted stay out because
    // Dessiner reads them afresh at each paint.
    QString titre;
    QFont policeTitre;
    QFont policeGraduations;
    bool graduations;
    int trait, petitTrait, petitsTraits;
    bool operator==(const ApparenceAxe&) const = default;
};

// Chart-wide counterpart of ApparenceAxe. Series titles and legend flags are included since they
// are public fields that can change without a call to Invalider. Ranges and points are absent: the
// revision counter covers them.
struct Apparence {
    QString titre;
    QFont policeTitre;
    int alignement;
    bool legende;
    QFont policeLegende;
    int marges[4];
    ApparenceAxe bas, gauche;
    std::vector<std::pair<QString, bool>> series;
    bool operator==(const Apparence&) const = default;
};

ApparenceAxe ApparenceDe(const TChartAxis& a) {
    // Filled by position, so the order must follow the members of ApparenceAxe; the three tick
    // integers could be swapped without any compile error.
    return {a.Title, a.TitleFont, a.LabelsFont, a.LabelsVisible, a.TickLength, a.MinorTickLength, a.MinorTickCount};
}

Apparence ApparenceDe(const TChart& c) {
    Apparence a{c.Title,
                c.TitleFont,
                static_cast<int>(c.TitleAlignment),
                c.LegendVisible,
                c.LegendFont,
                {c.MarginTop, c.MarginBottom, c.MarginLeft, c.MarginRight},
                ApparenceDe(c.BottomAxis()),
                ApparenceDe(c.LeftAxis()),
                {}};
    for (const auto& s : c.Series()) {
        a.series.emplace_back(s->Title, s->ShowInLegend);
    }
    return a;
}

// How far an axis's ticks reach out of the plot. The longer of the two kinds counts and negative
// lengths count as 0, so labels start clear of both kinds.
int Saillie(const TChartAxis& a) { return std::max({a.TickLength, a.MinorTickLength, 0}); }

// The legend's rows fit the width between the margins.
void PlacerLegende(const TChart& c, int gauche, int droite, int bas, MiseEnPage& p, int& hauteur) {
    // Stays 0 when the legend is hidden or no series wants a place in it. Construire then reserves
    // no room, and the empty p.legende makes Dessiner skip the frame too.
    hauteur = 0;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < c.Series().size(); ++i) {
        if (c.Series()[i]->ShowInLegend) {
            indices.push_back(i);
        }
    }
    if (!c.LegendVisible || indices.empty()) {
        return;
    }
    p.policeLegende = EnPixels(c.LegendFont);
    const QFontMetricsF fm(p.policeLegende);
    const int ligne = Plafond(fm.height());
    int plusLarge = 0;
    std::vector<int> largeurs;
    for (std::size_t i : indices) {
        largeurs.push_back(Plafond(fm.horizontalAdvance(c.Series()[i]->Title)));
        plusLarge = std::max(plusLarge, largeurs.back());
    }
    // A single sample width, taken from the widest title, serves every item, whichever row it
    // lands in.
    const int echantillon = LargeurEchantillon(plusLarge);
    const int marge = 4, entre = 12;
    const int disponible = std::max(1, droite - gauche - 2 * marge);

    // Rows: (first item, width) pairs.
    std::vector<std::pair<std::size_t, int>> rangees;
    std::vector<int> xDansRangee(indices.size());
    int x = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const int w = echantillon + 4 + largeurs[k];
        // Fills rows greedily. With 200 pixels available and items 90, 90 and 50 wide, the second
        // ends at 90 + 12 + 90 = 192 and fits, while the third would end at 192 + 12 + 50 = 254
        // and opens a new row. The x > 0 test keeps an item wider than the whole space from
        // opening further rows: it stands alone and overflows.
        if (rangees.empty() || (x > 0 && x + entre + w > disponible)) {
            rangees.emplace_back(k, 0);
            x = 0;
        } else {
            x += entre;
        }
        xDansRangee[k] = x;
        x += w;
        rangees.back().second = x;
    }
    int largeurCadre = 0;
    for (const auto& r : rangees) {
        largeurCadre = std::max(largeurCadre, r.second);
    }
    largeurCadre += 2 * marge;
    hauteur = static_cast<int>(rangees.size()) * ligne + 2 * marge;
    // Centres the frame between the margins. If one item is wider than that space the difference
    // is negative, and the frame sticks out on both sides.
    const int gaucheCadre = gauche + (droite - gauche - largeurCadre) / 2;
    const int hautCadre = bas - hauteur;
    // A one-pixel outline covers one row more than the rectangle's height; the - 1 puts its bottom
    // line on the last row above the margin, bas - 1.
    p.cadreLegende = QRectF(gaucheCadre, hautCadre, largeurCadre, hauteur - 1);
    std::size_t rangee = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // Items come in ascending order and each row holds at least one, so the row index moves
        // forward without going back.
        while (rangee + 1 < rangees.size() && rangees[rangee + 1].first <= k) {
            ++rangee;
        }
        const double y = hautCadre + marge + static_cast<double>(rangee) * ligne;
        const double x0 = gaucheCadre + marge + xDansRangee[k];
        const double hEch = std::max(3.0, std::round(ligne * 0.5));
        ElementLegende e;
        // The sample is half a line high, at least 3 pixels, and centred in its row: a 14-pixel
        // line gives a height of 7, placed round(3.5) = 4 pixels down.
        e.echantillon = QRectF(x0, y + std::round((ligne - hEch) / 2), echantillon, hEch);
        e.texte = {QPointF(x0 + echantillon + 4, y + fm.ascent()), c.Series()[indices[k]]->Title};
        e.serie = indices[k];
        p.legende.push_back(e);
    }
}

// The order of the steps matters. Heights come first, because the plot's height decides the left
// graduations, whose widest label decides the plot's left edge. That edge gives the width from
// which the bottom graduations are chosen. The title's position and the projection wait until the
// plot rectangle is settled.
MiseEnPage Construire(const TChart& c, const QRect& r) {
    MiseEnPage p;
    const TChartAxis& bas = c.BottomAxis();
    const TChartAxis& gauche = c.LeftAxis();
    // Margins are percentages of the surface: 3 on a width of 400 is 12 pixels. The right and
    // bottom limits use left + width and top + height, one past the last pixel, where
    // QRect::right() and bottom() would give the last pixel itself.
    const int gaucheInt = r.left() + ArrondiPair(r.width() * c.MarginLeft / 100.0);
    const int droiteInt = r.left() + r.width() - ArrondiPair(r.width() * c.MarginRight / 100.0);
    const int hautInt = r.top() + ArrondiPair(r.height() * c.MarginTop / 100.0);
    const int basInt = r.top() + r.height() - ArrondiPair(r.height() * c.MarginBottom / 100.0);

    // From the top: the chart's title, then half a label for the top label.
    int y = hautInt;
    if (!c.Title.isEmpty()) {
        p.policeTitre = EnPixels(c.TitleFont);
        const QFontMetricsF fm(p.policeTitre);
        const double w = fm.horizontalAdvance(c.Title);
        // Placed along the plot once its width is known.
        p.titre = {QPointF(w, y + fm.ascent()), c.Title};
        y += Plafond(fm.height()) + 4;
    }
    p.gauche.policeGraduations = EnPixels(gauche.LabelsFont);
    const QFontMetricsF fmG(p.gauche.policeGraduations);
    // A label is centred on its tick, so one at the very top rises half its height above the plot
    // and would otherwise run into the title.
    const int hautZone = y + (gauche.LabelsVisible ? Plafond(fmG.height() / 2) : 0);

    // From the bottom: legend, bottom title, bottom labels, ticks.
    int yb = basInt;
    int hauteurLegende = 0;
    // Placed first because it sits on the bottom margin; the height it returns pushes everything
    // else upwards.
    PlacerLegende(c, gaucheInt, droiteInt, basInt, p, hauteurLegende);
    if (hauteurLegende > 0) {
        yb -= hauteurLegende + 6;
    }
    p.bas.policeTitre = EnPixels(bas.TitleFont);
    double baseTitreBas = 0;
    if (!bas.Title.isEmpty()) {
        const QFontMetricsF fm(p.bas.policeTitre);
        yb -= Plafond(fm.height());
        // yb has just moved up by the text height and marks the top of the title line; adding the
        // ascent gives the baseline drawText expects. The baseline is kept now because yb goes on
        // rising.
        baseTitreBas = yb + fm.ascent();
        yb -= 2;
    }
    p.bas.policeGraduations = EnPixels(bas.LabelsFont);
    const QFontMetricsF fmB(p.bas.policeGraduations);
    if (bas.LabelsVisible) {
        yb -= Plafond(fmB.height()) + 2;
    }
    yb -= Saillie(bas);
    // On a surface too small for the texts, the plot shrinks to height 0 instead of going
    // negative.
    const int basZone = std::max(hautZone, yb - 1);  // the bottom frame line, still on the surface
    const int hauteur = basZone - hautZone;

    // Left labels are stacked vertically, so the room each one takes is a line height whatever its
    // text; the bottom axis measures widths instead.
    const auto hauteurTexte = [&fmG](const QString&) { return fmG.height(); };
    const Graduations gradG = ChoisirGraduations(gauche.Plage(), hauteur, LignesEntreGraduations * fmG.height(), hauteurTexte);

    // From the left: the turned title, the labels, the ticks.
    p.gauche.policeTitre = EnPixels(gauche.TitleFont);
    const QFontMetricsF fmTG(p.gauche.policeTitre);
    int x = gaucheInt;
    if (!gauche.Title.isEmpty()) {
        x += Plafond(fmTG.height()) + 4;
    }
    if (gauche.LabelsVisible) {
        double plusLarge = 0;
        for (const QString& t : gradG.Textes) {
            plusLarge = std::max(plusLarge, fmG.horizontalAdvance(t));
        }
        x += Plafond(plusLarge) + EcartTexte;
    }
    x += Saillie(gauche);
    // Wide labels may not push the left edge past the right one, so the plot's width stays at 0 or
    // more.
    const int gaucheZone = std::min(x, droiteInt - 1);

    // The last bottom label may stand half out of the plot: room for it on the right.
    const auto largeurTexte = [&fmB](const QString& t) { return fmB.horizontalAdvance(t); };
    int droiteZone = droiteInt - 1;
    // Chosen twice: this first pass over the full width gives the label widths needed to know how
    // much to keep free on the right. The second pass then picks graduations for the narrower plot
    // actually used.
    Graduations gradB = ChoisirGraduations(bas.Plage(), droiteZone - gaucheZone, LignesEntreGraduations * fmB.height(), largeurTexte);
    if (bas.LabelsVisible && !gradB.Textes.empty()) {
        double plusLarge = 0;
        for (const QString& t : gradB.Textes) {
            plusLarge = std::max(plusLarge, fmB.horizontalAdvance(t));
        }
        droiteZone = std::max(gaucheZone, droiteZone - Plafond(plusLarge / 2));
        gradB = ChoisirGraduations(bas.Plage(), droiteZone - gaucheZone, LignesEntreGraduations * fmB.height(), largeurTexte);
    }
    const QRect zone(gaucheZone, hautZone, droiteZone - gaucheZone, hauteur);
    if (!c.Title.isEmpty()) {
        // The x of the base still holds the title's width, stored there before the plot was known;
        // the position computed below replaces it.
        const double w = p.titre.base.x();
        double xTitre = zone.left() + (zone.width() - w) / 2;
        if (c.TitleAlignment & Qt::AlignLeft) {
            xTitre = zone.left();
        } else if (c.TitleAlignment & Qt::AlignRight) {
            xTitre = zone.left() + zone.width() - w;
        }
        // A title wider than the room keeps its start on the surface and loses its end.
        p.titre.base.setX(std::round(std::max<double>(r.left(), xTitre)));
    }
    p.projection = Projection(zone, bas.Plage(), gauche.Plage());
    const Projection& pr = p.projection;
    // The far edges are the pixels where drawRect puts the frame's right and bottom lines, since a
    // one-pixel outline covers width + 1 by height + 1 pixels. Bottom ticks therefore start
    // exactly on the frame.
    const double zBas = zone.top() + zone.height();
    const double zDroite = zone.left() + zone.width();

    // Left axis: labels, ticks, grid.
    for (std::size_t i = 0; i < gradG.Valeurs.size(); ++i) {
        // Rounded to a whole pixel so that the tick, its grid line and its label share the same
        // row. A graduation landing outside the plot gets none of the three.
        const double py = std::round(pr.PixelY(gradG.Valeurs[i]));
        if (py < zone.top() || py > zBas) {
            continue;
        }
        p.gauche.traits.append(QLineF(zone.left() - gauche.TickLength, py, zone.left(), py));
        // A graduation on the frame itself keeps its tick but gets no grid line, as the frame is
        // already drawn there. The other grid lines stop one pixel inside the frame.
        if (py > zone.top() && py < zBas) {
            p.gauche.grille.append(QLineF(zone.left() + 1, py, zDroite - 1, py));
        }
        if (gauche.LabelsVisible) {
            const double w = fmG.horizontalAdvance(gradG.Textes[i]);
            const double xTexte = zone.left() - Saillie(gauche) - EcartTexte - w;
            // The offset centres the text on its tick. With an ascent of 11 and a descent of 3 the
            // baseline lies 4 below the tick, and the text spans 7 above to 7 below.
            p.gauche.graduations.push_back({QPointF(xTexte, py + (fmG.ascent() - fmG.descent()) / 2), gradG.Textes[i]});
        }
    }
    for (double v : SousGraduations(gauche.Plage(), gradG.Pas, gauche.MinorTickCount)) {
        const double py = std::round(pr.PixelY(v));
        if (py >= zone.top() && py <= zBas) {
            p.gauche.petitsTraits.append(QLineF(zone.left() - gauche.MinorTickLength, py, zone.left(), py));
        }
    }
    if (!gauche.Title.isEmpty()) {
        // Turned text runs upwards, so its base goes half its width below the plot's middle: for a
        // plot from 20 to 220 and a 60-pixel title, the base is at 150 and the text ends at 90,
        // centred on 120.
        const double w = fmTG.horizontalAdvance(gauche.Title);
        // Base point in the turned frame: x along the text (upwards), y across it.
        p.gauche.titre = {QPointF(gaucheInt, zone.top() + zone.height() / 2.0 + w / 2), gauche.Title};
    }

    // Bottom axis.
    for (std::size_t i = 0; i < gradB.Valeurs.size(); ++i) {
        const double px = std::round(pr.PixelX(gradB.Valeurs[i]));
        if (px < zone.left() || px > zDroite) {
            continue;
        }
        p.bas.traits.append(QLineF(px, zBas, px, zBas + bas.TickLength));
        if (px > zone.left() && px < zDroite) {
            p.bas.grille.append(QLineF(px, zone.top() + 1, px, zBas - 1));
        }
        if (bas.LabelsVisible) {
            const double w = fmB.horizontalAdvance(gradB.Textes[i]);
            // The gap of 2 and the tick length are the same amounts taken off yb earlier, so the
            // labels fall in the strip reserved for them.
            p.bas.graduations.push_back({QPointF(px - w / 2, zBas + Saillie(bas) + 2 + fmB.ascent()), gradB.Textes[i]});
        }
    }
    for (double v : SousGraduations(bas.Plage(), gradB.Pas, bas.MinorTickCount)) {
        const double px = std::round(pr.PixelX(v));
        if (px >= zone.left() && px <= zDroite) {
            p.bas.petitsTraits.append(QLineF(px, zBas, px, zBas + bas.MinorTickLength));
        }
    }
    if (!bas.Title.isEmpty()) {
        const double w = QFontMetricsF(p.bas.policeTitre).horizontalAdvance(bas.Title);
        p.bas.titre = {QPointF(std::round(zone.left() + zone.width() / 2.0 - w / 2), baseTitreBas), bas.Title};
    }

    // Curves, cut to the plot with its frame lines.
    const QRectF cadre(zone.left(), zone.top(), zone.width(), zone.height());
    // With an infinite or NaN bound no point can be mapped to a usable pixel, so the curves are
    // left empty while the rest of the layout is still built.
    const bool plagesFinies = std::isfinite(bas.Minimum()) && std::isfinite(bas.Maximum()) &&
                              std::isfinite(gauche.Minimum()) && std::isfinite(gauche.Maximum());
    // Declared outside the loop so that its storage is reused from one series to the next.
    std::vector<QPointF> pixels;
    for (const auto& s : c.Series()) {
        pixels.clear();
        if (plagesFinies) {
            pixels.reserve(s->Points().size());
            for (const QPointF& v : s->Points()) {
                pixels.emplace_back(pr.PixelX(v.x()), pr.PixelY(v.y()));
            }
        }
        // Pushed even for a series without pixels, because the curves are matched with their
        // series by index.
        p.courbes.push_back(DecouperPolyligne(pixels, cadre));
    }
    return p;
}

// Paints from back to front: background, grid, ticks, frame, labels, curves, titles, legend. The
// layout must have been built from this same chart, since series are looked up by index. The outer
// save and restore give the painter back with its pen, font and hints unchanged.
void Dessiner(QPainter& painter, const TChart& c, const MiseEnPage& p, const QRect& surface) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(surface, c.BackColor);
    const QRect zone = p.projection.Zone();

    painter.setPen(QPen(CouleurGrille, 1, Qt::DotLine));
    painter.drawLines(p.gauche.grille);
    painter.drawLines(p.bas.grille);

    // Minor ticks go first, so that a major tick covers a minor one where both fall on the same
    // pixels.
    const auto traits = [&painter](const TChartAxis& a, const AxeDessine& d) {
        painter.setPen(QPen(a.MinorTickColor, 1));
        painter.drawLines(d.petitsTraits);
        painter.setPen(QPen(a.TickColor, 1, a.TicksDotted ? Qt::DotLine : Qt::SolidLine));
        painter.drawLines(d.traits);
    };
    traits(c.LeftAxis(), p.gauche);
    traits(c.BottomAxis(), p.bas);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(zone);

    painter.setPen(Qt::black);
    painter.setFont(p.gauche.policeGraduations);
    for (const auto& t : p.gauche.graduations) {
        painter.drawText(t.base, t.texte);
    }
    painter.setFont(p.bas.policeGraduations);
    for (const auto& t : p.bas.graduations) {
        painter.drawText(t.base, t.texte);
    }

    for (std::size_t i = 0; i < p.courbes.size() && i < c.Series().size(); ++i) {
        painter.setPen(QPen(c.Series()[i]->SeriesColor, 1));
        for (const QPolygonF& morceau : p.courbes[i]) {
            painter.drawPolyline(morceau);
        }
    }

    if (!p.bas.titre.texte.isEmpty()) {
        painter.setPen(c.BottomAxis().TitleColor);
        painter.setFont(p.bas.policeTitre);
        painter.drawText(p.bas.titre.base, p.bas.titre.texte);
    }
    if (!p.gauche.titre.texte.isEmpty()) {
        painter.setPen(c.LeftAxis().TitleColor);
        painter.setFont(p.gauche.policeTitre);
        painter.save();
        // After the move and the quarter turn, local x points up the surface and local y points
        // right. Drawing at y = ascent therefore puts the top of the letters on the base's x, at
        // the left margin. The inner save and restore confine the turn to this title.
        painter.translate(p.gauche.titre.base);
        painter.rotate(-90);
        painter.drawText(QPointF(0, QFontMetricsF(p.gauche.policeTitre).ascent()), p.gauche.titre.texte);
        painter.restore();
    }
    if (!p.titre.texte.isEmpty()) {
        painter.setPen(c.TitleColor);
        painter.setFont(p.policeTitre);
        painter.drawText(p.titre.base, p.titre.texte);
    }
    if (!p.legende.empty()) {
        painter.setPen(QPen(CouleurCadreLegende, 1));
        painter.drawRect(p.cadreLegende);
        painter.setFont(p.policeLegende);
        for (const auto& e : p.legende) {
            const QColor couleur = c.Series()[e.serie]->SeriesColor;
            painter.fillRect(e.echantillon, couleur);
            painter.setPen(QPen(couleur.darker(150), 1));
            painter.drawRect(e.echantillon);
            painter.setPen(Qt::black);
            painter.drawText(e.texte.base, e.texte.texte);
        }
    }
    painter.restore();
}

// A layout with the keys it was built for: surface, revision and look. It is reused only while all
// three still match.
struct Cache {
    bool valide = false;
    QRect surface;
    unsigned long long revision = 0;
    Apparence apparence;
    MiseEnPage page;
};

// What an axis needs for an undo: its automatic flags and its bounds.
struct Sauvegarde {
    bool automatique, automatiqueMinimum, automatiqueMaximum;
    double minimum, maximum;
};

Sauvegarde Sauver(const TChartAxis& a) {
    return {a.Automatic, a.AutomaticMinimum, a.AutomaticMaximum, a.Minimum(), a.Maximum()};
}

enum class Glisser { Aucun, Zoom, Deplacement };

}  // namespace

struct TChart::Impl {
    unsigned long long revision = 1;
    // Kept apart from the other slot so that printing between two mouse moves does not throw away
    // the screen layout.
    Cache ecran;   // the widget's own size: paints, grabs, the mouse's mapping
    Cache autre;   // any other rectangle (printing, images of other sizes)

    // Empty while there is nothing to undo. It is filled by the first zoom or pan and emptied by
    // UndoZoom.
    std::optional<std::pair<Sauvegarde, Sauvegarde>> sauvegarde;  // bottom, left
    Glisser glisser = Glisser::Aucun;
    // Where the rubber band starts. A pan leaves it alone and uses courant, the last position
    // handled.
    QPoint depart;
    QPoint courant;
    // Set when a drag ends. The cross cursor comes back at the next mouse move without a drag, not
    // at the release itself.
    bool retablirCroix = false;

    // Returns a reference into the cache, so a later call that rebuilds the same slot changes what
    // it refers to. Any rectangle other than the widget's own shares the second slot, and
    // alternating between two such sizes rebuilds it each time.
    const MiseEnPage& Page(const TChart& c, const QRect& surface) {
        Cache& cache = surface == c.rect() ? ecran : autre;
        Apparence a = ApparenceDe(c);
        if (!cache.valide || cache.surface != surface || cache.revision != revision || !(cache.apparence == a)) {
            // Needed here as well as in draw, because the mouse mapping reaches this point without
            // going through draw.
            const DrapeauxPreserves drapeaux;
            // The keys are updated after the layout is built: if Construire throws, the old keys
            // remain and the next call tries again.
            cache.page = Construire(c, surface);
            cache.surface = surface;
            cache.revision = revision;
            cache.apparence = std::move(a);
            cache.valide = true;
        }
        return cache.page;
    }
};

// Stores the chart pointer without calling through it, since the chart creates its axes while it
// is itself still under construction.
TChartAxis::TChartAxis(TChart* chart, double minimum, double maximum)
    : TitleFont(Police(11)), LabelsFont(Police(11)), chart_(chart), minimum_(minimum), maximum_(maximum) {}

void TChartAxis::SetMinimum(double valeur) {
    // Bounds move one at a time, so the order matters when shifting a range: from 0..10 to 20..30,
    // the maximum must be set first, as a minimum of 20 is above 10 and would throw.
    if (valeur > maximum_) {
        throw AxisException(Messages::AxeMinimum);
    }
    if (valeur != minimum_) {
        minimum_ = valeur;
        chart_->Invalider();
    }
}

void TChartAxis::SetMaximum(double valeur) {
    if (valeur < minimum_) {
        throw AxisException(Messages::AxeMaximum);
    }
    if (valeur != maximum_) {
        maximum_ = valeur;
        chart_->Invalider();
    }
}

void TChartAxis::SetMinMax(double minimum, double maximum) {
    // The flags go off before the range is placed, so a zoom or a pan leaves the axis in manual
    // mode until an undo.
    Automatic = false;
    AutomaticMinimum = false;
    AutomaticMaximum = false;
    const PlageAxe p = PlageAxe::Normalisee(minimum, maximum);
    Placer(p.Minimum, p.Maximum);
}

// Does not check the order of the bounds: SetMinMax passes a normalised range and UndoZoom one
// read from the axis earlier.
void TChartAxis::Placer(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    chart_->Invalider();
}

TFastLineSeries::TFastLineSeries(TChart* chart, QString title, QColor color, bool showInLegend)
    : Title(std::move(title)), SeriesColor(color), ShowInLegend(showInLegend), chart_(chart) {}

void TFastLineSeries::Clear() {
    points_.clear();
    chart_->Invalider();
}

void TFastLineSeries::AddXY(double x, double y) {
    if (points_.empty() || x >= points_.back().x()) {
        points_.emplace_back(x, y);
    } else {
        // The binary search relies on the points already being in ascending x. Adding x = 2 to 1,
        // 2, 2, 5 puts the new point just before 5, so points of equal x stay in the order they
        // were added.
        const auto apres = std::upper_bound(points_.begin(), points_.end(), x,
                                            [](double v, const QPointF& p) { return v < p.x(); });
        points_.insert(apres, QPointF(x, y));
    }
    chart_->Invalider();
}

TChart::TChart(QWidget* parent)
    : QWidget(parent), d_(std::make_unique<Impl>()), bottom_(this, 0, 10), left_(this, 0, 10) {
    TitleFont = Police(13);
    LegendFont = Police(11);
    // Without tracking, Qt sends moves only while a button is down; OnMouseMove and the return of
    // the cross cursor need them without one.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Qt then does not clear the widget before a paint, so Dessiner must fill the whole surface,
    // as its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChart::~TChart() = default;

TFastLineSeries* TChart::AjouterSerie(const QString& title, QColor color, bool showInLegend) {
    // Each series has its own allocation, so the returned pointer stays valid when the vector
    // grows. The chart remains the owner.
    series_.push_back(std::make_unique<TFastLineSeries>(this, title, color, showInLegend));
    Invalider();
    return series_.back().get();
}

void TChart::Invalider() {
    // A new revision makes both cached layouts stale. update() only queues a paint and Qt merges
    // such requests, so adding many points in a row costs one redraw, not one per point.
    ++d_->revision;
    update();
}

bool TChart::ZoomEnregistre() const { return d_->sauvegarde.has_value(); }

void TChart::Enregistrer() {
    // Keeps the first save: zooming from 0..10 to 2..4 and then to 3..3.5 still undoes straight to
    // 0..10.
    if (!d_->sauvegarde) {
        d_->sauvegarde = std::make_pair(Sauver(bottom_), Sauver(left_));
    }
}

void TChart::UndoZoom() {
    if (d_->sauvegarde) {
        const auto [bas, gauche] = *d_->sauvegarde;
        d_->sauvegarde.reset();
        // Uses Placer because SetMinMax would switch off the flags just restored. The bounds go
        // back only on an axis whose Automatic was off when saved.
        const auto remettre = [](TChartAxis& a, const Sauvegarde& s) {
            a.Automatic = s.automatique;
            a.AutomaticMinimum = s.automatiqueMinimum;
            a.AutomaticMaximum = s.automatiqueMaximum;
            if (!a.Automatic) {
                a.Placer(s.minimum, s.maximum);
            }
        };
        remettre(bottom_, bas);
        remettre(left_, gauche);
    }
    Invalider();
}

// May rebuild the layout, so the mapping is right even if settings changed since the last paint.
Projection TChart::ProjectionEcran() const {
    const QRect zone = d_->Page(*this, rect()).projection.Zone();
    return Projection(zone, bottom_.Plage(), left_.Plage());
}

QRect TChart::ChartRect() const { return ProjectionEcran().Zone(); }

QPointF TChart::PixelEnValeurs(QPointF pixel) const { return ProjectionEcran().VersValeurs(pixel); }

QPointF TChart::PointeurEnValeurs() const { return PixelEnValeurs(mapFromGlobal(QPointF(QCursor::pos()))); }

// The leading :: selects the free function; without it the name would resolve to this member.
QSize TChart::SurfaceImpression() const { return ::SurfaceImpression(size(), PrintResolution); }

void TChart::DessinerDans(QPainter& painter, const QRect& rectangle) {
    const QSize surface = SurfaceImpression();
    // Also protects the divisions below from a zero width or height.
    if (surface.isEmpty() || rectangle.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(rectangle.topLeft());
    // Laying out on a larger surface and shrinking it makes texts and lines smaller: a surface of
    // 800 by 600 drawn into 400 by 300 is scaled by 0.5. The two directions scale separately, so a
    // rectangle of other proportions stretches the chart.
    painter.scale(static_cast<double>(rectangle.width()) / surface.width(),
                  static_cast<double>(rectangle.height()) / surface.height());
    draw(painter, QRect(QPoint(0, 0), surface));
    painter.restore();
}

void TChart::draw(QPainter& painter, const QRect& rectangle) {
    const DrapeauxPreserves drapeaux;
    Dessiner(painter, *this, d_->Page(*this, rectangle), rectangle);
}

void TChart::paintEvent(QPaintEvent*) {
    Garder([&] {
        ++nombreDessins_;
        QPainter painter(this);
        draw(painter, rect());
        // The rubber band is drawn over the finished chart and is not part of the layout, so
        // following the pointer repaints without laying out again.
        if (d_->glisser == Glisser::Zoom) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // The pointer may be above or left of the start; normalized() swaps the corners so
            // that the rectangle has a positive size.
            painter.drawRect(QRect(d_->depart, d_->courant).normalized());
        }
    });
}

void TChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No new revision is needed: the changed size no longer matches the cached surface, and that
    // alone triggers a new layout.
    update();
}

void TChart::mousePressEvent(QMouseEvent* event) {
    Garder([&] {
        const QPoint p = event->position().toPoint();
        // Drags start inside the plot only; a press on the labels, titles or legend outside it is
        // ignored.
        const bool dansZone = ChartRect().contains(p);
        if (event->button() == Qt::LeftButton && AllowZoom && dansZone) {
            d_->glisser = Glisser::Zoom;
            d_->depart = d_->courant = p;
            setCursor(Qt::ArrowCursor);
            update();
        } else if (event->button() == Qt::RightButton && AllowPanning != pmNone && dansZone) {
            d_->glisser = Glisser::Deplacement;
            d_->courant = p;
            setCursor(Qt::ArrowCursor);
        }
    });
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    Garder([&] {
        const QPoint p = event->position().toPoint();
        switch (d_->glisser) {
        case Glisser::Zoom:
            d_->courant = p;
            update();
            break;
        case Glisser::Deplacement:
            // Leaving the plot ends the pan for good: coming back with the button still down does
            // nothing until a new press.
            if (!ChartRect().contains(p)) {
                d_->glisser = Glisser::Aucun;
                d_->retablirCroix = true;
            } else if (p != d_->courant) {
                // Each move pans by the step since the previous event, not since the press,
                // because the ranges have already shifted in between.
                const QPoint depuis = d_->courant;
                d_->courant = p;
                Deplacer(depuis, p);
            }
            break;
        case Glisser::Aucun:
            if (d_->retablirCroix) {
                d_->retablirCroix = false;
                setCursor(Qt::CrossCursor);
            }
            break;
        }
        // Called after the pan has been applied, so an owner converting the position to values
        // gets the new ranges.
        if (OnMouseMove) {
            OnMouseMove(p.x(), p.y());
        }
    });
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    Garder([&] {
        const QPoint p = event->position().toPoint();
        if (d_->glisser == Glisser::Zoom && event->button() == Qt::LeftButton) {
            d_->glisser = Glisser::Aucun;
            d_->retablirCroix = true;
            // Erases the rubber band, even when the drag is too short to do anything else.
            update();
            const int dx = p.x() - d_->depart.x();
            const int dy = p.y() - d_->depart.y();
            // Both directions must pass the threshold: a drag of 17 by 17 pixels counts, one of
            // 200 by 16 does nothing. Towards the lower right it zooms; towards any other corner
            // it undoes.
            if (std::abs(dx) > SeuilZoom && std::abs(dy) > SeuilZoom) {
                if (dx > 0 && dy > 0) {
                    Zoomer(d_->depart, p);
                } else {
                    UndoZoom();
                }
            }
        } else if (d_->glisser == Glisser::Deplacement) {
            d_->glisser = Glisser::Aucun;
            d_->retablirCroix = true;
        }
    });
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    Garder([&] {
        // The second press of a double-click starts a rubber band like any press.
        mousePressEvent(event);
        if (event->button() == Qt::LeftButton && OnDblClick) {
            OnDblClick();
        }
    });
}

// Expects arrivee to the right of and below depart, as the release handler has checked.
void TChart::Zoomer(QPoint depart, QPoint arrivee) {
    const Projection pr = ProjectionEcran();
    const PlageAxe cibleX{pr.ValeurX(depart.x()), pr.ValeurX(arrivee.x())};
    // Pixel y grows downwards while values grow upwards, so the lower end of the drag gives the
    // minimum. Both targets are computed before the first range change, which would alter the
    // mapping.
    const PlageAxe cibleY{pr.ValeurY(arrivee.y()), pr.ValeurY(depart.y())};
    Enregistrer();
    if (AnimatedZoom) {
        // With 8 steps the loop draws 7 intermediate ranges and the exact target set below is the
        // eighth. A step count of 1 or less goes straight to the target.
        for (int etape = 1; etape < AnimatedZoomSteps; ++etape) {
            const PlageAxe x = bottom_.Plage().VersCible(cibleX);
            const PlageAxe y = left_.Plage().VersCible(cibleY);
            bottom_.SetMinMax(x.Minimum, x.Maximum);
            left_.SetMinMax(y.Minimum, y.Maximum);
            // repaint() draws at once; update() would merge the steps and show only the last one.
            repaint();
        }
    }
    bottom_.SetMinMax(cibleX.Minimum, cibleX.Maximum);
    left_.SetMinMax(cibleY.Minimum, cibleY.Maximum);
}

void TChart::Deplacer(QPoint depuis, QPoint vers) {
    // Taken once, before either axis moves, so both positions are read with the same ranges.
    const Projection pr = ProjectionEcran();
    const QPointF avant = pr.VersValeurs(depuis);
    const QPointF apres = pr.VersValeurs(vers);
    Enregistrer();
    if (AllowPanning == pmHorizontal || AllowPanning == pmBoth) {
        const double d = apres.x() - avant.x();
        // Subtracting keeps the same data under the pointer: on 0..10, a drag from value 4 to
        // value 5 gives d = 1 and the range -1..9, where 4 now stands where 5 stood.
        bottom_.SetMinMax(bottom_.Minimum() - d, bottom_.Maximum() - d);
    }
    if (AllowPanning == pmVertical || AllowPanning == pmBoth) {
        const double d = apres.y() - avant.y();
        left_.SetMinMax(left_.Minimum() - d, left_.Maximum() - d);
    }
}
