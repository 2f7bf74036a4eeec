// Draws the two tuning-method pictures of the viewer and writes them as JPEG:
//   generer_images_methode <dossier de sortie>
// writes <dossier>/méthostable.jpg and <dossier>/méthoinstable.jpg.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "core/simulation.h"

namespace {

// Composes each picture by stacking banner, paragraphs, numbered steps and plots down a Page,
// whose y is the cursor shared with Graphe and Resume. Essai runs the simulator once per setting;
// Courbe turns the samples into a drawable function, while Pic, Depassement and Atteint take the
// printed figures from them. Verifier checks the text's claims against the same samples and
// records a denial in Coherent. A Graphe takes its place from y when built, then needs Tracer, its
// annotations and Fin, in that order. Generer crops the canvas to the height the drawing function
// returns and hands it to EcrireJpeg; main turns the outcome into an exit status.
constexpr int Largeur = 480;
constexpr int Marge = 18;
const QColor Encre(30, 30, 30);
const QColor Titre(18, 52, 110);
const QColor Consigne(200, 30, 30);
const QColor Retour(20, 80, 200);
const QColor Autre(0, 140, 70);
const QColor Note(120, 60, 0);
const QColor Fond(240, 245, 252);

// French typography: no-break spaces before : ; ! ? and %, inside « », and
// around "=" so that a setting such as "Kd = 0.4" stays on one line.
QString Fr(QString texte) {
    // Only a sign that already follows an ordinary space is touched: mid(1) drops that space and
    // the no-break one takes its place, so " %" becomes U+00A0 and "%". Text that has been through
    // once has no such pair left, so a second pass changes nothing. The signs go through fromUtf8
    // because » takes more than one byte in UTF-8 but is a single QChar afterwards.
    for (const char* signe : {" :", " ;", " !", " ?", " %", " »"}) {
        const QString avant = QString::fromUtf8(signe);
        texte.replace(avant, QStringLiteral("\u00A0") + avant.mid(1));
    }
    texte.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
    texte.replace(QStringLiteral(" = "), QStringLiteral("\u00A0=\u00A0"));
    return texte;
}

// Sizes are in pixels, not points, because the layout is made of fixed pixel boxes and must not
// vary with the resolution of the paint device. If the family is not installed Qt substitutes
// another: wrapped paragraphs are measured and adapt, but the fixed boxes of titles and labels do
// not.
QFont Police(int pixels, bool gras = false, bool italique = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

// The page is laid out from top to bottom; y is the next free line.
class Page {
public:
    explicit Page(QPainter& p) : p_(p) {}

    // Whatever draws a block must move y past it, or the next block is painted on top. The last
    // value is also the height of the finished picture.
    int y = 0;

    void Bandeau(const QString& titre, const QString& sousTitre) {
        const int h = 74;
        p_.fillRect(0, y, Largeur, h, Titre);
        p_.setPen(Qt::white);
        p_.setFont(Police(24, true));
        p_.drawText(QRect(Marge, y + 8, Largeur - 2 * Marge, 30), Qt::AlignHCenter | Qt::AlignVCenter, titre);
        p_.setFont(Police(15));
        p_.drawText(QRect(Marge, y + 40, Largeur - 2 * Marge, 24), Qt::AlignHCenter | Qt::AlignVCenter, Fr(sousTitre));
        // The band and its gap take 74 + 14 = 88 pixels; both text boxes end inside the band, the
        // lower one at 40 + 24 = 64.
        y += h + 14;
    }

    void Paragraphe(const QString& texte, const QFont& police = Police(14), QColor couleur = Encre, int retrait = 0) {
        p_.setFont(police);
        p_.setPen(couleur);
        // The height of 2000 is only a ceiling that lets the text wrap freely; the room really
        // used is measured below. An indent narrows the column as well as shifting it: 480 - 36 =
        // 444 pixels without one, 426 with an indent of 18.
        QRect zone(Marge + retrait, y, Largeur - 2 * Marge - retrait, 2000);
        // Measured with the same font, flags and text as the drawing that follows. If the two
        // calls came to differ, y would advance by a height other than that of the painted text.
        QRect pris = p_.boundingRect(zone, Qt::TextWordWrap | Qt::AlignLeft, Fr(texte));
        p_.drawText(zone, Qt::TextWordWrap | Qt::AlignLeft, Fr(texte));
        y += pris.height() + 6;
    }

    void Puce(const QString& texte) {
        p_.setFont(Police(14));
        p_.setPen(Encre);
        // Drawing the bullet leaves y alone, so that the first line of the paragraph falls beside
        // it. Its box ends at 4 + 14 = 18 pixels from the margin, exactly the indent given to the
        // text.
        p_.drawText(QRect(Marge + 4, y, 14, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("•"));
        Paragraphe(texte, Police(14), Encre, 18);
    }

    void Etape(int numero, const QString& titre) {
        y += 6;
        const int h = 28;
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Titre);
        p_.drawEllipse(QRect(Marge, y + 1, 26, 26));
        p_.setPen(Qt::white);
        p_.setFont(Police(16, true));
        p_.drawText(QRect(Marge, y + 1, 26, 26), Qt::AlignCenter, QString::number(numero));
        p_.setPen(Titre);
        p_.setFont(Police(17, true));
        p_.drawText(QRect(Marge + 34, y, Largeur - 2 * Marge - 34, h), Qt::AlignLeft | Qt::AlignVCenter, Fr(titre));
        y += h + 6;
        p_.setPen(QPen(Titre, 1));
        // y already stands below the heading, so the rule is drawn 4 pixels back up, under the
        // title and clear of the numbered disc. With the 6 added on entry, a heading advances y by
        // 6 + 34 + 2 = 42 pixels.
        p_.drawLine(Marge + 34, y - 4, Largeur - Marge, y - 4);
        y += 2;
    }

    QPainter& Peintre() { return p_; }

private:
    // Held by reference: the painter must outlive the page and every Graphe built on it.
    QPainter& p_;
};

// A small response plot: the setpoint step and one or more responses, time in
// seconds; no scale is printed (the shapes matter, not the figures).
struct Reponse {
    // Takes the seconds elapsed since the step, not the time on the plot's axis, and returns a
    // level on the plot's vertical scale, where 1 is the setpoint for the runs drawn here. Tracer
    // does the shift.
    std::function<double(double)> f;
    QColor couleur;
    QString legende;
};

class Graphe {
public:
    Graphe(Page& page, const QString& grandeur, double tMax, double vMax)
        : page_(page), grandeur_(grandeur), tMax_(tMax), vMax_(vMax) {
        // The place is fixed here from the current y, so nothing else may move y until Fin. The
        // frame starts at x = 52 and is 480 - 36 - 50 = 394 pixels wide, which leaves 16 on the
        // right for the arrow head of the time axis.
        zone_ = QRect(Marge + 34, page.y + 8, Largeur - 2 * Marge - 50, 132);
    }

    // Converts plot units to pixels; the level is subtracted because y grows downwards on the
    // canvas. With tMax = 4, t = 2 gives 52 + 0.5 * 394 = 249. Nothing is clamped, so a level
    // above vMax lands above the frame, and both maxima must be non-zero.
    QPointF Point(double t, double v) const {
        return {zone_.left() + t / tMax_ * zone_.width(), zone_.bottom() - v / vMax_ * zone_.height()};
    }

    // The step is drawn at debut, but Cote and Etiquette take times on the axis: a caller that
    // annotates an instant of a run has to add the same debut to it.
    void Tracer(const std::vector<Reponse>& reponses, double echelon = 1.0, double debut = 0.5) {
        QPainter& p = page_.Peintre();
        p.setRenderHint(QPainter::Antialiasing, true);
        // This fill covers whatever was painted there before, which is why annotations can only
        // come after Tracer. It reaches 36 pixels below the frame to take in the legend.
        p.fillRect(QRect(Marge, zone_.top() - 8, Largeur - 2 * Marge, zone_.height() + 44), Fond);
        // Axes with arrow heads.
        p.setPen(QPen(Encre, 1.4));
        p.drawLine(zone_.bottomLeft(), zone_.topLeft() + QPoint(0, -4));
        p.drawLine(zone_.bottomLeft(), zone_.bottomRight() + QPoint(10, 0));
        Fleche(QPointF(zone_.left(), zone_.top() - 6), QPointF(0, -1));
        Fleche(QPointF(zone_.right() + 12, zone_.bottom()), QPointF(1, 0));
        p.setFont(Police(12, false, true));
        p.drawText(QRect(zone_.right() - 40, zone_.bottom() + 4, 60, 16), Qt::AlignRight, QStringLiteral("temps"));
        p.save();
        p.translate(zone_.left() - 8, zone_.center().y());
        p.rotate(-90);
        p.drawText(QRect(-60, -16, 120, 16), Qt::AlignCenter, grandeur_);
        p.restore();
        p.drawText(QRect(zone_.left() - 14, zone_.bottom() + 2, 12, 14), Qt::AlignRight, QStringLiteral("0"));

        // The setpoint: a step, dashed.
        QPainterPath marche;
        marche.moveTo(Point(0, 0));
        marche.lineTo(Point(debut, 0));
        marche.lineTo(Point(debut, echelon));
        marche.lineTo(Point(tMax_, echelon));
        p.setPen(QPen(Consigne, 2, Qt::DashLine));
        // drawPath fills a path with the current brush as well as stroking it, even an open one,
        // so the brush has to be off for the setpoint and the curves.
        p.setBrush(Qt::NoBrush);
        p.drawPath(marche);

        for (const Reponse& r : reponses) {
            QPainterPath chemin;
            // 401 points over 394 pixels give about one per pixel, enough for the segments to look
            // like a smooth curve.
            for (int i = 0; i <= 400; ++i) {
                const double t = tMax_ * i / 400.0;
                // The response is flat at zero up to and including the step, so the function is
                // never asked for a negative time. The cap at 2 % above vMax keeps an overrunning
                // curve within about 3 pixels of the frame's top instead of letting it run into
                // the text above.
                const double v = t <= debut ? 0.0 : std::min(r.f(t - debut), vMax_ * 1.02);
                if (i == 0) chemin.moveTo(Point(t, v)); else chemin.lineTo(Point(t, v));
            }
            p.setPen(QPen(r.couleur, 2.2));
            p.drawPath(chemin);
        }

        // Legend below the plot.
        int x = zone_.left();
        const int yl = zone_.bottom() + 22;
        // x is captured by reference and moves on after each entry, so entries sit side by side in
        // the order they are added. A label 50 pixels wide takes 26 + 50 + 16 = 92. The row does
        // not wrap, so the labels together must fit the width.
        auto legende = [&](QColor c, Qt::PenStyle style, const QString& texte) {
            p.setPen(QPen(c, 2, style));
            p.drawLine(x, yl, x + 22, yl);
            p.setPen(Encre);
            p.setFont(Police(12));
            QRect r(x + 26, yl - 8, 200, 16);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texte);
            x += 26 + QFontMetrics(Police(12)).horizontalAdvance(texte) + 16;
        };
        legende(Consigne, Qt::DashLine, QStringLiteral("consigne"));
        for (const Reponse& r : reponses) legende(r.couleur, Qt::SolidLine, r.legende);
    }

    // A vertical double arrow between two levels at time t, with its label.
    void Cote(double t, double v1, double v2, const QString& texte, bool aGauche = false) {
        QPainter& p = page_.Peintre();
        QPointF a = Point(t, v1), b = Point(t, v2);
        p.setPen(QPen(Note, 1.4));
        p.drawLine(a, b);
        // Screen direction of the arrow head at b, so up is -1. With v1 = 0.8 and v2 = 1, b is the
        // higher end: its head points up and the one at a gets the opposite sign, so both point
        // outwards.
        const double sens = v2 > v1 ? -1 : 1;
        Fleche(b, QPointF(0, sens), Note);
        Fleche(a, QPointF(0, -sens), Note);
        p.setPen(Note);
        p.setFont(Police(12, true));
        // The label is centred on the arrow's middle and stays 6 pixels from it on either side: on
        // the left, the box runs from -156 to -6 and the text is aligned against its right edge.
        QRect r = aGauche ? QRect(int(a.x()) - 156, int((a.y() + b.y()) / 2) - 9, 150, 18)
                          : QRect(int(a.x()) + 6, int((a.y() + b.y()) / 2) - 9, 150, 18);
        p.drawText(r, (aGauche ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texte);
    }

    // A dotted level line across the plot with a label at its right end.
    void Niveau(double v, const QString& texte) {
        QPainter& p = page_.Peintre();
        p.setPen(QPen(Note, 1, Qt::DotLine));
        p.drawLine(Point(0, v), Point(tMax_, v));
        p.setFont(Police(11, false, true));
        QPointF d = Point(tMax_, v);
        p.drawText(QRect(int(d.x()) - 150, int(d.y()) - 16, 150, 14), Qt::AlignRight | Qt::AlignVCenter, texte);
    }

    // A label with a short pointer to a point of a curve.
    void Etiquette(double t, double v, const QString& texte, int dx, int dy) {
        QPainter& p = page_.Peintre();
        QPointF cible = Point(t, v);
        QPointF texteEn = cible + QPointF(dx, dy);
        p.setPen(QPen(Note, 1.2));
        p.drawLine(cible, texteEn);
        p.setBrush(Note);
        p.drawEllipse(cible, 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        p.setFont(Police(12, true));
        QFontMetrics fm(Police(12, true));
        const int w = fm.horizontalAdvance(texte);
        // The sign of dx picks the side: a negative one puts the text to the left of the pointer's
        // end, using its measured width, so a point near the right border can still be labelled.
        // The measuring font must be the one set on the painter.
        QRect r(int(texteEn.x()) + (dx < 0 ? -w - 4 : 4), int(texteEn.y()) - 9, w, 18);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texte);
    }

    // Moves the page past the frame, the legend and the tinted background, which ends 5 pixels
    // higher. Without this call the next paragraph would be written over the plot.
    void Fin() { page_.y = zone_.bottom() + 42; }

private:
    void Fleche(QPointF pointe, QPointF sens, QColor c = Encre) {
        QPainter& p = page_.Peintre();
        // Perpendicular to sens, used to spread the base of the triangle. For a tip pointing up,
        // sens = (0, -1) gives n = (1, 0), so the base lies 7 pixels below the tip and 3.5 to each
        // side. sens must have length 1, since it scales the head.
        QPointF n(-sens.y(), sens.x());
        QPolygonF tete;
        tete << pointe << pointe - sens * 7 + n * 3.5 << pointe - sens * 7 - n * 3.5;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(tete);
        p.setBrush(Qt::NoBrush);
    }

    Page& page_;
    QString grandeur_;
    double tMax_;
    double vMax_;
    QRect zone_;
};

// ---- Runs of the program's own model: medium inertia, step setpoint. The
// curves and every figure printed come from these runs.

constexpr int TeMs = 50;                      // the step the program uses (Attente + 5)
// The samples carry no time of their own: their index times this period is their time. It must
// therefore stay derived from the same TeMs that is given to the simulator.
constexpr double Periode = TeMs / 1000.0;     // s
constexpr Extended Echelon = 5;               // V, the amplitude the program proposes

// Filled by position, as in {"vitesse", 0.6L, 1.5L}, so the order of the members matters. Gains
// left out are 0 and the loop is closed unless the fifth value is true.
struct Reglage {
    const char* type;  // "vitesse" or "position"
    Extended kp = 0, ki = 0, kd = 0;
    bool ouverte = false;
};

// The feedback from the first step at the new setpoint on, as a fraction of
// the step, one value per period.
std::vector<double> Essai(const Reglage& r, double duree = 60) {
    // A new simulator for each run, so no state passes from one setting to the next.
    Simulateur s;
    s.TypeRegulation = r.type;
    s.Boucle = r.ouverte ? "Ouv" : "fermée";
    s.Inertie = "moyenne";
    s.Te = TeMs;
    s.Kp = r.kp;
    s.Ki = r.ki;
    s.Kd = r.kd;
    s.FormeConsigne = "echelon";
    s.AmplitudeEchelon = Echelon;
    s.InitialiserPas();
    std::vector<double> y;
    // 60 s at 0.05 s per step make 1200 samples, and the run of 6 s makes 120.
    const auto n = static_cast<std::size_t>(duree / Periode);
    while (y.size() < n) {
        s.CalculerConsigne();
        s.SimulerPas();
        // Steps simulated before the setpoint reaches its new level are run but not kept, so index
        // 0 is the first step at that level. The loop counts kept samples, not steps: it ends only
        // if the setpoint takes exactly the value Echelon for long enough. Dividing by Echelon
        // puts the setpoint at 1, so a feedback of 6 is stored as 1.2.
        if (s.Consigne == Echelon) y.push_back(static_cast<double>(s.Retour / Echelon));
    }
    return y;
}

// The run between its samples, for the plots.
std::function<double(double)> Courbe(const std::vector<double>& y) {
    // The samples are captured by copy, so the function stays valid after the vector is gone. It
    // interpolates linearly: t = 0.12 gives k = 2.4, hence y[2] plus 0.4 of the way to y[3].
    // Beyond the last sample the final value is held. t must not be negative and the run must not
    // be empty.
    return [y](double t) {
        const double k = t / Periode;
        const auto i = static_cast<std::size_t>(k);
        if (i + 1 >= y.size()) return y.back();
        return y[i] + (y[i + 1] - y[i]) * (k - static_cast<double>(i));
    };
}

struct Sommet {
    double t, v;
};

// Of several equal maxima the first is taken, so a plateau gives the instant it is reached. When a
// run climbs to its final value without passing it, the peak equals that value and Depassement
// gives 0. The run must hold at least one sample.
Sommet Pic(const std::vector<double>& y) {
    const auto i = static_cast<std::size_t>(std::max_element(y.begin(), y.end()) - y.begin());
    return {static_cast<double>(i) * Periode, y[i]};
}

// Overshoot above the final value, in %; the runs are long enough to have settled.
double Depassement(const std::vector<double>& y) { return (Pic(y).v - y.back()) / y.back() * 100; }

// First instant at which the run reaches the given fraction of its final value.
double Atteint(const std::vector<double>& y, double fraction) {
    // The answer falls on the sampling grid: for 0, 0.5, 0.9, 1 and a fraction of 0.8, index 2 is
    // the first to qualify, hence 0.10 s. If no sample qualifies, the result is one period past
    // the last sample.
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (y[i] >= fraction * y.back()) return static_cast<double>(i) * Periode;
    }
    return static_cast<double>(y.size()) * Periode;
}

// French decimals; to a tenth below 10 %, whole above.
QString Pourcent(double p) {
    // The limit is 9.95 rather than 10 because of rounding: 9.94 prints as "9,9 %", while 9.96
    // goes to the whole form and prints "10 %" instead of "10,0 %". The ordinary space before the
    // sign becomes a no-break one when Paragraphe applies Fr.
    return QString::number(p, 'f', p < 9.95 ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

// A claim of the text that the runs must bear out; the generator fails otherwise.
bool Coherent = true;
// Does not stop the drawing: one run reports every denied claim, and main reads the flag at the
// end.
void Verifier(bool vrai, const char* affirmation) {
    if (!vrai) {
        std::fprintf(stderr, "démenti par le modèle : %s\n", affirmation);
        Coherent = false;
    }
}

void Resume(Page& page, const std::vector<QString>& lignes) {
    QPainter& p = page.Peintre();
    // The frame's height is known only once the bullets are laid out, so its top is kept here and
    // the outline is drawn last, without a brush so that it does not cover the text.
    const int haut = page.y;
    page.y += 10;
    page.Paragraphe(QStringLiteral("À retenir"), Police(16, true), Titre, 8);
    for (const QString& l : lignes) page.Puce(l);
    page.y += 4;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Titre, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(Marge - 6, haut, Largeur - 2 * Marge + 12, page.y - haut), 6, 6);
    page.y += 16;
}

const QString NoteCourbes = QStringLiteral(
    "Les courbes sont des essais du logiciel (inertie moyenne, consigne en échelon) ; "
    "leurs réglages figurent dans les légendes.");

// Runs that several steps compare are kept at function level; those needed by one plot live in its
// block. Each block ends with Fin, so y is up to date for the next text. The returned y is the
// height at which Generer crops.
int DessinerStable(QPainter& p) {
    Page page(p);
    page.Bandeau(QStringLiteral("Méthode de réglage"), QStringLiteral("Système naturellement stable : régulation de vitesse"));
    page.Paragraphe(QStringLiteral(
        "Un système est naturellement stable quand, pour une commande constante, sa sortie se stabilise "
        "d'elle-même à une valeur finale. C'est le cas de la vitesse du moteur : on peut donc commencer "
        "par un essai en boucle ouverte."));
    page.Paragraphe(NoteCourbes, Police(13, false, true));

    page.Etape(1, QStringLiteral("Essai en boucle ouverte"));
    page.Paragraphe(QStringLiteral(
        "Choisir la régulation de vitesse, la boucle ouverte et une consigne en échelon, puis lancer "
        "l'essai (Début) et l'arrêter (Fin) quand la vitesse ne varie plus. Relever la valeur finale "
        "et le temps que met la vitesse pour l'atteindre."));
    {
        const std::vector<double> ouverte = Essai({"vitesse", 0, 0, 0, true});
        // The limit is in percent: the peak may pass the final value by less than 0.05 % of it.
        // The next check is on fractions instead, and asks for a final value more than 5 % away
        // from the setpoint.
        Verifier(Depassement(ouverte) < 0.05, "boucle ouverte : la vitesse se stabilise sans oscillation");
        Verifier(std::fabs(ouverte.back() - 1) > 0.05, "boucle ouverte : la vitesse ne rejoint pas la consigne");
        Graphe g(page, QStringLiteral("vitesse"), 4, 1.45);
        g.Tracer({{Courbe(ouverte), Retour, QStringLiteral("vitesse")}}, 1.0, 0.2);
        g.Niveau(ouverte.back(), QStringLiteral("valeur finale"));
        const double t95 = Atteint(ouverte, 0.95);
        // t95 counts from the step, which this plot draws at 0.2 s, hence the sum for the
        // position. The level is read from the curve at t95 itself, so the dot sits on the line.
        g.Etiquette(0.2 + t95, Courbe(ouverte)(t95), QStringLiteral("95 % de la valeur finale"), 26, 34);
        g.Fin();
    }
    page.Paragraphe(QStringLiteral(
        "La vitesse se stabilise seule, sans oscillation : le système est stable. En boucle ouverte, "
        "elle ne rejoint pas la consigne : rien ne corrige l'écart."), Police(14, false, true));

    page.Etape(2, QStringLiteral("Boucle fermée, action proportionnelle seule"));
    page.Paragraphe(QStringLiteral(
        "Passer en boucle fermée avec Ki = 0 et Kd = 0. Commencer avec un Kp faible. La vitesse "
        "se stabilise en dessous de la consigne : il reste une erreur statique."));
    {
        const std::vector<double> faible = Essai({"vitesse", 0.2L});
        Verifier(faible.back() < 0.95, "Kp seul : erreur statique");
        Graphe g(page, QStringLiteral("vitesse"), 4, 1.3);
        g.Tracer({{Courbe(faible), Retour, QStringLiteral("vitesse (Kp = 0.2)")}}, 1.0, 0.2);
        g.Cote(3.45, faible.back(), 1.0, QStringLiteral("erreur statique"), true);
        g.Fin();
    }

    page.Etape(3, QStringLiteral("Augmenter Kp jusqu'à un léger dépassement"));
    const std::vector<double> kp06 = Essai({"vitesse", 0.6L});
    Verifier(kp06.back() > Essai({"vitesse", 0.2L}).back() && kp06.back() < 0.95,
             "plus de Kp : erreur statique plus faible, non nulle");
    // arg replaces only a percent sign followed by a digit, so the "20 %" in the sentence is left
    // alone and only %1 receives the figure.
    page.Paragraphe(QStringLiteral(
        "Augmenter Kp par petits pas en refaisant l'essai à chaque fois. La réponse devient plus "
        "rapide et l'erreur statique diminue, sans s'annuler. S'arrêter dès qu'apparaît un léger "
        "dépassement (de l'ordre de 10 à 20 % au-dessus de la valeur finale) : avec l'inertie "
        "moyenne, vers Kp = 0.6, qui donne un dépassement de %1.").arg(Pourcent(Depassement(kp06))));
    {
        Graphe g(page, QStringLiteral("vitesse"), 4, 1.3);
        g.Tracer({{Courbe(kp06), Retour, QStringLiteral("vitesse (Kp = 0.6)")}}, 1.0, 0.2);
        const Sommet s = Pic(kp06);
        g.Etiquette(0.2 + s.t, s.v, QStringLiteral("léger dépassement"), 40, 28);
        g.Cote(3.45, kp06.back(), 1.0, QStringLiteral("erreur statique réduite"), true);
        g.Fin();
    }

    page.Etape(4, QStringLiteral("Ajouter l'action intégrale Ki"));
    page.Paragraphe(QStringLiteral(
        "Augmenter Ki progressivement à partir de 0 : l'erreur statique s'annule et la vitesse "
        "rejoint la consigne. Trop de Ki augmente le dépassement et fait osciller la vitesse : "
        "revenir alors à une valeur plus faible."));
    const std::vector<double> ki15 = Essai({"vitesse", 0.6L, 1.5L});
    {
        const std::vector<double> ki2 = Essai({"vitesse", 0.6L, 2});
        Verifier(std::fabs(ki15.back() - 1) < 1e-3, "Ki annule l'erreur statique");
        Verifier(Depassement(ki2) > Depassement(ki15), "trop de Ki augmente le dépassement");
        Graphe g(page, QStringLiteral("vitesse"), 6, 1.45);
        g.Tracer({{Courbe(ki15), Retour, QStringLiteral("Kp = 0.6 et Ki = 1.5")},
                  {Courbe(ki2), Autre, QStringLiteral("Ki = 2 : trop fort")}}, 1.0, 0.3);
        // t = 5.4 out of 6 lies close to the right border, so the negative dx sends the label to
        // the left.
        g.Etiquette(5.4, 1.0, QStringLiteral("erreur statique nulle"), -10, 28);
        g.Fin();
    }

    page.Etape(5, QStringLiteral("Si besoin, ajouter un peu d'action dérivée Kd"));
    // Both runs keep the Kp and Ki of ki15 and change Kd alone, so the three overshoots compared
    // and printed below differ by that gain only.
    const std::vector<double> kd01 = Essai({"vitesse", 0.6L, 1.5L, 0.1L});
    const std::vector<double> kd1 = Essai({"vitesse", 0.6L, 1.5L, 1});
    Verifier(Depassement(kd01) < Depassement(ki15), "un peu de Kd réduit le dépassement");
    Verifier(Depassement(kd1) > Depassement(kd01), "trop de Kd fait remonter le dépassement");
    page.Paragraphe(QStringLiteral(
        "Si le dépassement ou les oscillations restent trop importants, ajouter un peu de Kd pour "
        "amortir la réponse, sans excès : au-delà d'un certain Kd, le dépassement remonte et la "
        "vitesse met plus longtemps à se stabiliser. Un Kd grand rend aussi la commande très sensible "
        "aux variations brusques de l'erreur (au démarrage d'un échelon, par exemple)."));
    // All three figures go in one arg call, which replaces the markers in a single pass, so the
    // percent signs inside the figures are never read as markers.
    page.Paragraphe(QStringLiteral(
        "Inertie moyenne, Kp = 0.6 et Ki = 1.5 : dépassement de %1 sans Kd, de %2 avec Kd = 0.1 "
        "et de %3 avec Kd = 1.").arg(Pourcent(Depassement(ki15)), Pourcent(Depassement(kd01)),
                                    Pourcent(Depassement(kd1))), Police(14, false, true));
    {
        Graphe g(page, QStringLiteral("vitesse"), 6, 1.3);
        g.Tracer({{Courbe(kd01), Retour, QStringLiteral("Kd = 0.1")},
                  {Courbe(kd1), Autre, QStringLiteral("Kd = 1 : trop fort")}}, 1.0, 0.3);
        g.Etiquette(0.3 + 3.5, Courbe(kd01)(3.5), QStringLiteral("réponse amortie"), 10, 34);
        g.Fin();
    }

    Resume(page, {
        QStringLiteral("Kp : réponse plus rapide et erreur statique plus faible, mais dépassement plus grand."),
        QStringLiteral("Ki : annule l'erreur statique, mais rend la réponse plus oscillante."),
        QStringLiteral("Kd : un peu de Kd amortit la réponse ; trop de Kd la dégrade et rend la commande brutale."),
        QStringLiteral("Ne modifier qu'un réglage à la fois, puis refaire l'essai."),
        QStringLiteral("Plages : Kp de 0 à 2, Ki de 0 à 2 (1/seconde), Kd de 0 à 1 (seconde)."),
    });
    return page.y;
}

int DessinerInstable(QPainter& p) {
    Page page(p);
    page.Bandeau(QStringLiteral("Méthode de réglage"), QStringLiteral("Système naturellement instable : régulation de position"));
    page.Paragraphe(QStringLiteral(
        "Un système est naturellement instable quand, pour une commande constante, sa sortie ne se "
        "stabilise pas d'elle-même. C'est le cas de la position du moteur : tant que le moteur est "
        "alimenté, il tourne et sa position augmente (comportement intégrateur)."));
    page.Paragraphe(NoteCourbes, Police(13, false, true));

    page.Etape(1, QStringLiteral("Constater le comportement en boucle ouverte"));
    page.Paragraphe(QStringLiteral(
        "Choisir la régulation de position, la boucle ouverte et une consigne en échelon. La position "
        "augmente sans cesse, jusqu'à la butée : aucun réglage n'est possible ainsi. Le réglage se "
        "fait directement en boucle fermée."));
    {
        const std::vector<double> ouverte = Essai({"position", 0, 0, 0, true}, 6);
        const double butee = ouverte.back();
        // Exact equality of the last two samples is intended: a position still climbing would
        // differ from one step to the next, while one held at the stop repeats the same value. The
        // run must thus be long enough to reach the stop.
        Verifier(butee > 1 && ouverte[ouverte.size() - 2] == butee, "boucle ouverte : la position monte jusqu'à la butée");
        // The vertical scale follows the stop found by the run, which sits at 1 / 1.1, about 91 %
        // of the height, whatever its value in the model.
        Graphe g(page, QStringLiteral("position"), 5, butee * 1.1);
        g.Tracer({{Courbe(ouverte), Retour, QStringLiteral("position")}}, 1.0, 0.5);
        g.Etiquette(4.5, butee, QStringLiteral("butée"), -16, 20);
        g.Fin();
    }

    page.Etape(2, QStringLiteral("Boucle fermée : Kp seul, en partant d'un Kp faible"));
    page.Paragraphe(QStringLiteral(
        "Passer en boucle fermée avec Ki = 0 et Kd = 0 et commencer avec un Kp faible : la position "
        "rejoint lentement la consigne. Augmenter Kp par petits pas : la réponse devient plus rapide "
        "mais dépasse la consigne et oscille de plus en plus."));
    const std::vector<double> kp1 = Essai({"position", 1});
    {
        const std::vector<double> faible = Essai({"position", 0.2L});
        Verifier(Depassement(faible) < 0.05 && Depassement(kp1) > 20, "Kp faible : lent, sans dépassement ; Kp fort : oscillant");
        Verifier(std::fabs(kp1.back() - 1) < 1e-3, "pas d'erreur statique sans Ki");
        Graphe g(page, QStringLiteral("position"), 10, 1.7);
        g.Tracer({{Courbe(faible), Retour, QStringLiteral("Kp = 0.2 (faible)")},
                  {Courbe(kp1), Autre, QStringLiteral("Kp = 1 (fort)")}});
        const Sommet s = Pic(kp1);
        // Tracer was called here with its default step time, so 0.5 is what has to be added to the
        // time of the peak.
        g.Etiquette(0.5 + s.t, s.v, QStringLiteral("oscillations"), 36, 4);
        g.Fin();
    }
    page.Paragraphe(QStringLiteral(
        "Le moteur intègre déjà : même sans Ki, il n'y a pas d'erreur statique pour une consigne "
        "en échelon."), Police(14, false, true));

    page.Etape(3, QStringLiteral("Ajouter Kd, mais sans excès"));
    const std::vector<double> kd04 = Essai({"position", 1, 0, 0.4L});
    const std::vector<double> kd1 = Essai({"position", 1, 0, 1});
    // Together the two tests show an overshoot at Kd = 0.4 lower than at both 0 and 1. They place
    // a minimum between those values without claiming that 0.4 is the exact best.
    Verifier(Depassement(kd04) < Depassement(kp1) && Depassement(kd1) > Depassement(kd04),
             "Kp = 1 : le dépassement baisse jusqu'à Kd = 0.4 puis remonte");
    page.Paragraphe(QStringLiteral(
        "Garder un Kp qui donne une réponse rapide (ici Kp = 1) et augmenter Kd par petits pas en "
        "refaisant l'essai : le dépassement et les "
        "oscillations diminuent d'abord. Au-delà d'un certain Kd, plus de Kd dégrade la réponse : le "
        "dépassement remonte et les oscillations reviennent. Il y a donc un meilleur Kd : garder celui "
        "qui donne le plus petit dépassement."));
    page.Paragraphe(QStringLiteral(
        "Inertie moyenne et Kp = 1 : dépassement de %1 sans Kd, de %2 avec Kd = 0.4 et de %3 avec Kd = 1.")
                        .arg(Pourcent(Depassement(kp1)), Pourcent(Depassement(kd04)), Pourcent(Depassement(kd1))),
                    Police(14, false, true));
    {
        Graphe g(page, QStringLiteral("position"), 8, 1.5);
        g.Tracer({{Courbe(kd04), Retour, QStringLiteral("Kp = 1 et Kd = 0.4")},
                  {Courbe(kd1), Autre, QStringLiteral("Kd = 1 : trop fort")}});
        g.Fin();
    }
    const std::vector<double> kp05 = Essai({"position", 0.5L, 0, 0.2L});
    Verifier(Depassement(kp05) < 0.05, "Kp = 0.5 et Kd = 0.2 : sans dépassement");
    page.Paragraphe(QStringLiteral(
        "Si ce dépassement reste trop grand, diminuer Kp puis chercher de nouveau le meilleur Kd : "
        "avec Kp = 0.5 et Kd = 0.2, la position rejoint la consigne sans la dépasser."));

    page.Etape(4, QStringLiteral("Peu ou pas d'action intégrale Ki"));
    const std::vector<double> ki05 = Essai({"position", 0.5L, 0.5L, 0.2L});
    // The 10 is in percentage points. As kp05 was just checked to overshoot by less than 0.05 %,
    // the integral action must add more than 10 points for the sentence below to hold.
    Verifier(Depassement(ki05) > Depassement(kp05) + 10, "Ki : la réponse dépasse davantage");
    page.Paragraphe(QStringLiteral(
        "Laisser Ki à 0 en général. L'action intégrale ajoute une intégration de plus à la boucle : "
        "la réponse dépasse davantage et oscille plus longtemps. Si une petite erreur persiste, "
        "n'utiliser qu'un Ki très faible."));
    page.Paragraphe(QStringLiteral("Inertie moyenne, Kp = 0.5 et Kd = 0.2 : aucun dépassement avec Ki = 0, %1 avec Ki = 0.5.")
                        .arg(Pourcent(Depassement(ki05))),
                    Police(14, false, true));
    {
        Graphe g(page, QStringLiteral("position"), 10, 1.7);
        g.Tracer({{Courbe(kp05), Retour, QStringLiteral("Ki = 0")},
                  {Courbe(ki05), Autre, QStringLiteral("Ki = 0.5 : trop fort")}});
        g.Fin();
    }

    Resume(page, {
        QStringLiteral("Ne pas régler en boucle ouverte : la position y monte jusqu'à la butée."),
        QStringLiteral("Kp : plus rapide, mais plus oscillant ; partir d'un Kp faible."),
        QStringLiteral("Kd : amortit les oscillations jusqu'à un meilleur réglage ; au-delà, plus de Kd dégrade la réponse."),
        QStringLiteral("Ki : inutile en général, le moteur intégrant déjà."),
        QStringLiteral("Ne modifier qu'un réglage à la fois, puis refaire l'essai."),
    });
    return page.y;
}

// Writes through libjpeg's compressor, at a quality that keeps small text sharp.
bool EcrireJpeg(const QImage& source, const QString& chemin) {
    // The canvas uses 4 bytes per pixel, while the compressor is told below to read 3 components
    // in R, G, B order; this format has exactly that layout in memory.
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    std::FILE* f = std::fopen(QFile::encodeName(chemin).constData(), "wb");
    if (f == nullptr) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr erreurs;
    // The error manager must be in place before the compressor is created, since creation already
    // reports through it. The standard one prints a fatal error and ends the process, so such an
    // error does not come back as false.
    cinfo.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the component count and colour space set above, and must come before the quality and
    // sampling settings, which it would otherwise overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    // Full-resolution colour: thin red and blue lines stay clean.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    // Taking each row's address from the image also skips any padding at the end of rows.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW ligne = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &ligne, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The last buffered bytes are written on closing, so a full disk may show only here. The
    // compressor must have finished first, because it flushes its own output into the file.
    return std::fclose(f) == 0;
}

bool Generer(const std::function<int(QPainter&)>& dessiner, const QString& chemin) {
    // The height is a ceiling chosen before the layout is known. A page must end above 4000:
    // anything painted lower is lost, and the crop would fill the excess with zero pixels.
    QImage toile(Largeur, 4000, QImage::Format_RGB32);
    toile.fill(Qt::white);
    int hauteur = 0;
    {
        // The inner block ends the painter before the image is copied, so that all drawing is
        // complete by then.
        QPainter p(&toile);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        hauteur = dessiner(p);
    }
    return EcrireJpeg(toile.copy(0, 0, Largeur, hauteur), chemin);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is built, so it must be set first. The
    // offscreen platform lets the tool run without a display; a value chosen by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because Qt removes the options it recognises
    // from argc; what remains must be the program name and one folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s <dossier de sortie>\n", argv[0]);
        return 2;
    }
    QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.exists() && !QDir().mkpath(dossier.path())) return 1;
    bool ok = Generer(DessinerStable, dossier.filePath(QStringLiteral("méthostable.jpg")));
    // The call stands before "&& ok" so that the second picture is drawn even when the first could
    // not be written.
    ok = Generer(DessinerInstable, dossier.filePath(QStringLiteral("méthoinstable.jpg"))) && ok;
    // Reads as (ok && Coherent) ? 0 : 1. A denied claim gives status 1 although both pictures may
    // already be on disk.
    return ok && Coherent ? 0 : 1;
}
