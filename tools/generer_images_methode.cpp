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

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace {

// Widths are in pixels. With 18 taken on each side, 480 - 36 = 444 remain for text and plots.
constexpr int Largeur = 480;
constexpr int Marge = 18;
const QColor Encre(30, 30, 30);
const QColor Titre(18, 52, 110);
const QColor Consigne(200, 30, 30);
const QColor Retour(20, 80, 200);
const QColor Autre(0, 140, 70);
const QColor Note(120, 60, 0);
const QColor Fond(240, 245, 252);

// French typography: a no-break space before ":" and "%" keeps them on their line.
QString Fr(QString texte) {
    // Only a plain space right before the sign is replaced, so a text that already has the
    // no-break space passes through unchanged.
    texte.replace(QStringLiteral(" :"), QStringLiteral("\u00A0:"));
    texte.replace(QStringLiteral(" %"), QStringLiteral("\u00A0%"));
    return texte;
}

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
    // The painter is borrowed, not owned: it must stay active on its image for as long as the page
    // is in use.
    explicit Page(QPainter& p) : p_(p) {}

    // Public because Graphe and Resume also read and move it. Whatever draws a block must leave y
    // below that block, or the next one is drawn over it.
    int y = 0;

    void Bandeau(const QString& titre, const QString& sousTitre) {
        const int h = 74;
        p_.fillRect(0, y, Largeur, h, Titre);
        p_.setPen(Qt::white);
        p_.setFont(Police(24, true));
        p_.drawText(QRect(Marge, y + 8, Largeur - 2 * Marge, 30), Qt::AlignHCenter | Qt::AlignVCenter, titre);
        p_.setFont(Police(15));
        p_.drawText(QRect(Marge, y + 40, Largeur - 2 * Marge, 24), Qt::AlignHCenter | Qt::AlignVCenter, Fr(sousTitre));
        // Band of 74 plus a gap of 14: a banner drawn at y = 0 leaves the next block at y = 88.
        y += h + 14;
    }

    void Paragraphe(const QString& texte, const QFont& police = Police(14), QColor couleur = Encre, int retrait = 0) {
        p_.setFont(police);
        p_.setPen(couleur);
        // The height of 2000 is only a ceiling for the wrapped text; the width is what matters. A
        // bullet text with retrait 18 wraps at 480 - 36 - 18 = 426 pixels.
        QRect zone(Marge + retrait, y, Largeur - 2 * Marge - retrait, 2000);
        // Measures with the font set just above, so setFont has to come first. The text, flags and
        // rectangle must stay the same as in the drawText call below; otherwise y would advance by
        // a height that is not the one drawn.
        QRect pris = p_.boundingRect(zone, Qt::TextWordWrap | Qt::AlignLeft, Fr(texte));
        p_.drawText(zone, Qt::TextWordWrap | Qt::AlignLeft, Fr(texte));
        y += pris.height() + 6;
    }

    void Puce(const QString& texte) {
        p_.setFont(Police(14));
        p_.setPen(Encre);
        p_.drawText(QRect(Marge + 4, y, 14, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("•"));
        // The bullet sign does not move y, so the text starts on the same line. The indent of 18
        // is the 4 pixels before the sign plus its 14-pixel box, and Paragraphe then advances y by
        // the wrapped height.
        Paragraphe(texte, Police(14), Encre, 18);
    }

    void Etape(int numero, const QString& titre) {
        y += 6;
        const int h = 28;
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Titre);
        // A disc of 26 placed one pixel down is centred in the 28-pixel heading line, level with
        // the title, which is centred vertically in the same height.
        p_.drawEllipse(QRect(Marge, y + 1, 26, 26));
        p_.setPen(Qt::white);
        p_.setFont(Police(16, true));
        p_.drawText(QRect(Marge, y + 1, 26, 26), Qt::AlignCenter, QString::number(numero));
        p_.setPen(Titre);
        p_.setFont(Police(17, true));
        p_.drawText(QRect(Marge + 34, y, Largeur - 2 * Marge - 34, h), Qt::AlignLeft | Qt::AlignVCenter, Fr(titre));
        y += h + 6;
        p_.setPen(QPen(Titre, 1));
        // y has already moved past the heading, so the rule is placed backwards from it: 4 pixels
        // up is 2 below the heading line. With the gaps before and after, a step heading takes 6 +
        // 28 + 6 + 2 = 42 pixels.
        p_.drawLine(Marge + 34, y - 4, Largeur - Marge, y - 4);
        y += 2;
    }

    QPainter& Peintre() { return p_; }

private:
    QPainter& p_;
};

// A small response plot: the setpoint step and one or more responses, over an
// arbitrary time span (the shapes matter, not the figures).
struct Reponse {
    // Takes the time elapsed since the step, not the plot time. Tracer calls it only after the
    // step has started, so it never receives zero or a negative time.
    std::function<double(double)> f;
    QColor couleur;
    QString legende;
};

class Graphe {
public:
    // The plot area is fixed here from the current page.y, so build the graph after the text above
    // it has been drawn. The page itself moves only in Fin. The area starts at x = 52 and is 480 -
    // 36 - 50 = 394 wide and 132 high.
    Graphe(Page& page, const QString& grandeur, double tMax, double vMax)
        : page_(page), grandeur_(grandeur), tMax_(tMax), vMax_(vMax) {
        zone_ = QRect(Marge + 34, page.y + 8, Largeur - 2 * Marge - 50, 132);
    }

    // Converts time and value to pixels, with the value axis turned over because y grows downwards
    // on the image. With tMax = 10 and vMax = 1.45, the point (5, 1.2) lies at x = 52 + 0.5 * 394
    // = 249, about 109 pixels above the base line.
    QPointF Point(double t, double v) const {
        return {zone_.left() + t / tMax_ * zone_.width(), zone_.bottom() - v / vMax_ * zone_.height()};
    }

    // Call this before Niveau, Cote and Etiquette: it paints the background first and would cover
    // what they drew. The step starts at debut, so callers that mark a point of a curve add the
    // default 0.5 to the time they give the response function.
    void Tracer(const std::vector<Reponse>& reponses, double echelon = 1.0, double debut = 0.5) {
        QPainter& p = page_.Peintre();
        p.setRenderHint(QPainter::Antialiasing, true);
        // Begins at the page.y seen by the constructor and is 132 + 44 = 176 high, which takes in
        // the legend under the time axis.
        p.fillRect(QRect(Marge, zone_.top() - 8, Largeur - 2 * Marge, zone_.height() + 44), Fond);
        // Axes with arrow heads.
        p.setPen(QPen(Encre, 1.4));
        p.drawLine(zone_.bottomLeft(), zone_.topLeft() + QPoint(0, -4));
        p.drawLine(zone_.bottomLeft(), zone_.bottomRight() + QPoint(10, 0));
        // Directions are in image coordinates, so (0, -1) points up.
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
        // Same time as the point before, which makes the jump vertical.
        marche.lineTo(Point(debut, echelon));
        marche.lineTo(Point(tMax_, echelon));
        p.setPen(QPen(Consigne, 2, Qt::DashLine));
        // drawPath also fills a path with the current brush, even an open one; without this the
        // area under the curves could be coloured in.
        p.setBrush(Qt::NoBrush);
        p.drawPath(marche);

        for (const Reponse& r : reponses) {
            QPainterPath chemin;
            for (int i = 0; i <= 400; ++i) {
                const double t = tMax_ * i / 400.0;
                // Flat at zero until the step, then the response shifted by debut. The cap lets a
                // curve pass the top of the plot by 2 % at most: 1.479 for vMax = 1.45, less than
                // 3 pixels higher. There is no lower limit, so a response should not go below
                // zero.
                const double v = t <= debut ? 0.0 : std::min(r.f(t - debut), vMax_ * 1.02);
                if (i == 0) chemin.moveTo(Point(t, v)); else chemin.lineTo(Point(t, v));
            }
            p.setPen(QPen(r.couleur, 2.2));
            p.drawPath(chemin);
        }

        // Legend below the plot.
        int x = zone_.left();
        const int yl = zone_.bottom() + 22;
        auto legende = [&](QColor c, Qt::PenStyle style, const QString& texte) {
            p.setPen(QPen(c, 2, style));
            p.drawLine(x, yl, x + 22, yl);
            p.setPen(Encre);
            p.setFont(Police(12));
            QRect r(x + 26, yl - 8, 200, 16);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texte);
            // x is captured by reference and carries over from one entry to the next, which lays
            // the legend out on one row: 26 for the line sample and its gap, the text width, then
            // 16 of space. The font measured must be the one used for drawing.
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
        // Sign of the image direction from v1 to v2. For v1 = 0.55 and v2 = 1.0 the second level
        // is higher on the plot, so sens is -1: the head at b points up and the one at a points
        // down.
        const double sens = v2 > v1 ? -1 : 1;
        Fleche(b, QPointF(0, sens), Note);
        Fleche(a, QPointF(0, -sens), Note);
        // Fleche leaves the painter without a pen, so it has to be set again before the label is
        // written.
        p.setPen(Note);
        p.setFont(Police(12, true));
        // The label is centred on the middle of the arrow and stays 6 pixels away from it: on the
        // left the box ends at x - 156 + 150 = x - 6, on the right it starts at x + 6.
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
        // The box ends 2 pixels above the line and is aligned on the right end of the plot, so a
        // long label grows to the left.
        p.drawText(QRect(int(d.x()) - 150, int(d.y()) - 16, 150, 14), Qt::AlignRight | Qt::AlignVCenter, texte);
    }

    // A label with a short pointer to a point of a curve.
    void Etiquette(double t, double v, const QString& texte, int dx, int dy) {
        QPainter& p = page_.Peintre();
        QPointF cible = Point(t, v);
        // The point is given in plot units but dx and dy are pixels: a positive dy puts the label
        // below the point, a negative one above.
        QPointF texteEn = cible + QPointF(dx, dy);
        p.setPen(QPen(Note, 1.2));
        p.drawLine(cible, texteEn);
        p.setBrush(Note);
        p.drawEllipse(cible, 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        p.setFont(Police(12, true));
        QFontMetrics fm(Police(12, true));
        const int w = fm.horizontalAdvance(texte);
        // The sign of dx also chooses the side: when negative, the box is moved left by the text
        // width plus 4, so that the text ends before the pointer instead of crossing it.
        QRect r(int(texteEn.x()) + (dx < 0 ? -w - 4 : 4), int(texteEn.y()) - 9, w, 18);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texte);
    }

    // Without this call the next block would be drawn over the plot. The page ends up 8 + 131 + 42
    // = 181 below where the graph began, which leaves 5 pixels under the 176-pixel background.
    void Fin() { page_.y = zone_.bottom() + 42; }

private:
    // sens must have length 1, since the head is built from it: 7 pixels long, and 3.5 on each
    // side along the perpendicular n. The tip lies exactly on pointe. The painter is left with no
    // pen and no brush.
    void Fleche(QPointF pointe, QPointF sens, QColor c = Encre) {
        QPainter& p = page_.Peintre();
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

// Responses of the usual models, started at t = 0.
double PremierOrdre(double t, double gain, double tau) { return gain * (1.0 - std::exp(-t / tau)); }

// Step response that starts at 0 and tends to gain. At t = 0 the sine of phi equals the square
// root it is divided by, so the two terms cancel. The branch for zeta of 1 or more is needed
// because that square root would be zero at 1.
double SecondOrdre(double t, double gain, double zeta, double omega) {
    if (zeta >= 1.0) {
        // Two equal poles: aperiodic.
        return gain * (1.0 - (1.0 + omega * t) * std::exp(-omega * t));
    }
    const double wd = omega * std::sqrt(1.0 - zeta * zeta);
    const double phi = std::acos(zeta);
    return gain * (1.0 - std::exp(-zeta * omega * t) / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t + phi));
}

double PicSecondOrdre(double gain, double zeta) {
    return gain * (1.0 + std::exp(-M_PI * zeta / std::sqrt(1.0 - zeta * zeta)));
}

// Half a period of the damped oscillation, counted from the step. For zeta 0.5 and omega 2.2 it is
// about 1.65, so callers add 0.5 to find the peak at 2.15 on the plot.
double InstantPic(double zeta, double omega) { return M_PI / (omega * std::sqrt(1.0 - zeta * zeta)); }

void Resume(Page& page, const std::vector<QString>& lignes) {
    QPainter& p = page.Peintre();
    const int haut = page.y;
    page.y += 10;
    page.Paragraphe(QStringLiteral("À retenir"), Police(16, true), Titre, 8);
    for (const QString& l : lignes) page.Puce(l);
    page.y += 4;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Titre, 1.6));
    p.setBrush(Qt::NoBrush);
    // The frame comes last because its height is known only once the lines have been wrapped. It
    // must stay unfilled, or it would hide the text already drawn inside.
    p.drawRoundedRect(QRectF(Marge - 6, haut, Largeur - 2 * Marge + 12, page.y - haut), 6, 6);
    page.y += 16;
}

// Draws the blocks from top to bottom and returns the height used, which Generer needs to crop the
// image. Each graph lives in its own block, with Tracer first and Fin last, before the next text
// is laid out.
int DessinerStable(QPainter& p) {
    Page page(p);
    page.Bandeau(QStringLiteral("Méthode de réglage"), QStringLiteral("Système naturellement stable : régulation de vitesse"));
    page.Paragraphe(QStringLiteral(
        "Un système est naturellement stable quand, pour une commande constante, sa sortie se stabilise "
        "d'elle-même à une valeur finale. C'est le cas de la vitesse du moteur : on peut donc commencer "
        "par un essai en boucle ouverte."));

    page.Etape(1, QStringLiteral("Essai en boucle ouverte"));
    page.Paragraphe(QStringLiteral(
        "Choisir la régulation de vitesse, la boucle ouverte et une consigne en échelon, puis lancer "
        "l'essai (Début) et l'arrêter (Fin) quand la vitesse ne varie plus. Relever la valeur finale "
        "et le temps que met la vitesse pour l'atteindre."));
    {
        Graphe g(page, QStringLiteral("vitesse"), 10, 1.45);
        g.Tracer({{[](double t) { return PremierOrdre(t, 1.2, 1.3); }, Retour, QStringLiteral("vitesse")}});
        g.Niveau(1.2, QStringLiteral("valeur finale"));
        // A first-order response reaches 95 % of its final value after three time constants: 3 *
        // 1.3 = 3.9 after the step, so 4.4 on the plot, at a value of about 1.14 out of 1.2.
        g.Etiquette(0.5 + 3 * 1.3, PremierOrdre(3 * 1.3, 1.2, 1.3), QStringLiteral("95 % de la valeur finale"), 26, 34);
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
        Graphe g(page, QStringLiteral("vitesse"), 10, 1.3);
        const double fin = 0.55;
        g.Tracer({{[=](double t) { return PremierOrdre(t, fin, 1.0); }, Retour, QStringLiteral("vitesse (Kp faible)")}});
        // At 8.6 the curve has settled, so the arrow measures the remaining gap from 0.55 to 1.0.
        // Its x is about 391; a 150-pixel label box on the right would run past the 480-pixel
        // page, hence the left side.
        g.Cote(8.6, fin, 1.0, QStringLiteral("erreur statique"), true);
        g.Fin();
    }

    page.Etape(3, QStringLiteral("Augmenter Kp jusqu'à un léger dépassement"));
    page.Paragraphe(QStringLiteral(
        "Augmenter Kp par petits pas en refaisant l'essai à chaque fois. La réponse devient plus "
        "rapide et l'erreur statique diminue, sans s'annuler. S'arrêter dès qu'apparaît un léger "
        "dépassement (de l'ordre de 10 à 20 % au-dessus de la valeur finale)."));
    {
        Graphe g(page, QStringLiteral("vitesse"), 10, 1.3);
        // These values make the first peak about 16 % higher than the final 0.78, within the 10 to
        // 20 % given in the text. At 0.907 it still stays under the setpoint of 1.0, so the static
        // error remains visible.
        const double fin = 0.78, zeta = 0.5, w = 2.2;
        g.Tracer({{[=](double t) { return SecondOrdre(t, fin, zeta, w); }, Retour, QStringLiteral("vitesse (Kp plus fort)")}});
        g.Etiquette(0.5 + InstantPic(zeta, w), PicSecondOrdre(fin, zeta), QStringLiteral("léger dépassement"), 40, 34);
        g.Cote(8.6, fin, 1.0, QStringLiteral("erreur statique réduite"), true);
        g.Fin();
    }

    page.Etape(4, QStringLiteral("Ajouter l'action intégrale Ki"));
    page.Paragraphe(QStringLiteral(
        "Augmenter Ki progressivement à partir de 0 : l'erreur statique s'annule et la vitesse "
        "rejoint la consigne. Trop de Ki augmente le dépassement et fait osciller la vitesse : "
        "revenir alors à une valeur plus faible."));
    {
        Graphe g(page, QStringLiteral("vitesse"), 10, 1.75);
        // Only the damping differs between the two curves. Their peaks are about 1.21 and 1.62, so
        // vMax = 1.75 shows both without reaching the cap in Tracer.
        g.Tracer({{[](double t) { return SecondOrdre(t, 1.0, 0.45, 2.0); }, Retour, QStringLiteral("vitesse (Kp et Ki)")},
                  {[](double t) { return SecondOrdre(t, 1.0, 0.15, 2.0); }, Autre, QStringLiteral("Ki trop fort")}});
        g.Etiquette(8.2, 1.0, QStringLiteral("erreur statique nulle"), -10, 28);
        g.Fin();
    }

    page.Etape(5, QStringLiteral("Si besoin, ajouter l'action dérivée Kd"));
    page.Paragraphe(QStringLiteral(
        "Si le dépassement ou les oscillations restent trop importants, ajouter un peu de Kd pour "
        "amortir la réponse. Un Kd trop grand rend la commande très sensible aux variations brusques "
        "de l'erreur (au démarrage d'un échelon, par exemple) : l'augmenter avec prudence."));
    {
        Graphe g(page, QStringLiteral("vitesse"), 10, 1.3);
        g.Tracer({{[](double t) { return SecondOrdre(t, 1.0, 0.8, 2.3); }, Retour, QStringLiteral("vitesse (Kp, Ki et Kd)")}});
        // The label's height comes from the same function and parameters as the curve, which keeps
        // its dot on the line. Change both calls together.
        g.Etiquette(0.5 + 2.0, SecondOrdre(2.0, 1.0, 0.8, 2.3), QStringLiteral("réponse amortie"), 40, 34);
        g.Fin();
    }

    Resume(page, {
        QStringLiteral("Kp : réponse plus rapide et erreur statique plus faible, mais dépassement plus grand."),
        QStringLiteral("Ki : annule l'erreur statique, mais rend la réponse plus oscillante."),
        QStringLiteral("Kd : amortit les oscillations, mais amplifie les variations brusques de l'erreur."),
        QStringLiteral("Ne modifier qu'un réglage à la fois, puis refaire l'essai."),
        QStringLiteral("Plages : Kp de 0 à 2, Ki de 0 à 2 (1/seconde), Kd de 0 à 1 (seconde)."),
    });
    return page.y;
}

// Same contract as DessinerStable: it starts on an empty canvas and returns the height to keep.
int DessinerInstable(QPainter& p) {
    Page page(p);
    page.Bandeau(QStringLiteral("Méthode de réglage"), QStringLiteral("Système naturellement instable : régulation de position"));
    page.Paragraphe(QStringLiteral(
        "Un système est naturellement instable quand, pour une commande constante, sa sortie ne se "
        "stabilise pas d'elle-même. C'est le cas de la position du moteur : tant que le moteur est "
        "alimenté, il tourne et sa position augmente (comportement intégrateur)."));

    page.Etape(1, QStringLiteral("Constater le comportement en boucle ouverte"));
    page.Paragraphe(QStringLiteral(
        "Choisir la régulation de position, la boucle ouverte et une consigne en échelon. La position "
        "augmente sans cesse, jusqu'à la butée : aucun réglage n'est possible ainsi. Le réglage se "
        "fait directement en boucle fermée."));
    {
        Graphe g(page, QStringLiteral("position"), 10, 1.75);
        g.Tracer({{[](double t) {
                       const double tau = 0.8;
                       // Response of an integrator behind a first-order lag: it starts with no
                       // slope, then climbs at 0.2 per unit of time. The limit of 1.35 is reached
                       // about 7.55 after the step, near 8.05 on the plot, so the label at 9.0
                       // points to the flat part.
                       return std::min(1.35, 0.2 * (t - tau + tau * std::exp(-t / tau)));
                   },
                   Retour, QStringLiteral("position")}});
        g.Etiquette(9.0, 1.35, QStringLiteral("butée"), -16, -20);
        g.Fin();
    }

    page.Etape(2, QStringLiteral("Boucle fermée : Kp seul, en partant d'un Kp faible"));
    page.Paragraphe(QStringLiteral(
        "Passer en boucle fermée avec Ki = 0 et Kd = 0 et commencer avec un Kp faible : la position "
        "rejoint lentement la consigne. Augmenter Kp par petits pas : la réponse devient plus rapide "
        "mais dépasse la consigne et oscille de plus en plus."));
    {
        Graphe g(page, QStringLiteral("position"), 10, 1.7);
        // A zeta of exactly 1 takes the branch without oscillation in SecondOrdre, so this slow
        // curve never passes the setpoint. The other one peaks near 1.56, under vMax = 1.7.
        g.Tracer({{[](double t) { return SecondOrdre(t, 1.0, 1.0, 0.9); }, Retour, QStringLiteral("Kp faible")},
                  {[](double t) { return SecondOrdre(t, 1.0, 0.18, 2.4); }, Autre, QStringLiteral("Kp fort")}});
        g.Etiquette(0.5 + InstantPic(0.18, 2.4), PicSecondOrdre(1.0, 0.18), QStringLiteral("oscillations"), 36, 4);
        g.Fin();
    }
    page.Paragraphe(QStringLiteral(
        "Le moteur intègre déjà : même sans Ki, il n'y a pas d'erreur statique pour une consigne "
        "en échelon."), Police(14, false, true));

    page.Etape(3, QStringLiteral("Ajouter Kd pour amortir les oscillations"));
    page.Paragraphe(QStringLiteral(
        "Garder le Kp qui donne une réponse rapide et augmenter Kd jusqu'à ce que les oscillations "
        "disparaissent, avec tout au plus un léger dépassement. On peut alors augmenter encore un peu "
        "Kp, puis corriger à nouveau avec Kd."));
    {
        Graphe g(page, QStringLiteral("position"), 10, 1.45);
        // Shared by the curve and its label so that the dot falls on the first peak, about 8 %
        // over the setpoint.
        const double zeta = 0.62, w = 2.4;
        g.Tracer({{[=](double t) { return SecondOrdre(t, 1.0, zeta, w); }, Retour, QStringLiteral("position (Kp et Kd)")}});
        g.Etiquette(0.5 + InstantPic(zeta, w), PicSecondOrdre(1.0, zeta), QStringLiteral("léger dépassement"), 34, -8);
        g.Fin();
    }

    page.Etape(4, QStringLiteral("Peu ou pas d'action intégrale Ki"));
    page.Paragraphe(QStringLiteral(
        "Laisser Ki à 0 en général. L'action intégrale ajoute une intégration de plus à la boucle : "
        "la réponse dépasse davantage et oscille plus longtemps. Si une petite erreur persiste, "
        "n'utiliser qu'un Ki très faible."));
    {
        Graphe g(page, QStringLiteral("position"), 10, 1.7);
        g.Tracer({{[](double t) { return SecondOrdre(t, 1.0, 0.62, 2.4); }, Retour, QStringLiteral("Ki = 0")},
                  {[](double t) { return SecondOrdre(t, 1.0, 0.2, 1.8); }, Autre, QStringLiteral("Ki trop fort")}});
        g.Fin();
    }

    Resume(page, {
        QStringLiteral("Ne pas régler en boucle ouverte : la position ne s'y stabilise jamais."),
        QStringLiteral("Kp : plus rapide, mais plus oscillant ; partir d'un Kp faible."),
        QStringLiteral("Kd : indispensable pour amortir les oscillations."),
        QStringLiteral("Ki : inutile en général, le moteur intégrant déjà."),
        QStringLiteral("Ne modifier qu'un réglage à la fois, puis refaire l'essai."),
    });
    return page.y;
}

// Writes through libjpeg's compressor, at a quality that keeps small text sharp.
bool EcrireJpeg(const QImage& source, const QString& chemin) {
    // The canvas uses four bytes per pixel, while the compressor is told below to expect three, in
    // red, green, blue order. Without this conversion the rows would be misread.
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    std::FILE* f = std::fopen(QFile::encodeName(chemin).constData(), "wb");
    if (f == nullptr) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr erreurs;
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors. libjpeg's standard handler ends the program on a fatal error, so such
    // an error does not come back as false.
    cinfo.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space to choose the JPEG colour space, so that field must be set first. It
    // also resets quality and sampling factors, which is why both are adjusted afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    // Full-resolution colour: thin red and blue lines stay clean.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself. The loop must deliver all the rows,
    // because jpeg_finish_compress treats a short image as an error.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW ligne = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &ligne, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes the last buffered bytes, so a write that fails at that point, on a full disk
    // for instance, is reported as false.
    return std::fclose(f) == 0;
}

bool Generer(const std::function<int(QPainter&)>& dessiner, const QString& chemin) {
    // The page height is unknown until it has been drawn, so the canvas is made taller than needed
    // and cropped afterwards. A page must fit within 4000 pixels; raise this if more steps are
    // added.
    QImage toile(Largeur, 4000, QImage::Format_RGB32);
    toile.fill(Qt::white);
    int hauteur = 0;
    {
        // The inner block ends the painter before the canvas is copied and saved.
        QPainter p(&toile);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        hauteur = dessiner(p);
    }
    return EcrireJpeg(toile.copy(0, 0, Largeur, hauteur), chemin);
}

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when QGuiApplication is built, so this has to come first. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt removes its own options from argc and
    // argv. Wrong usage returns 2, a failure to create the folder or write an image returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s <dossier de sortie>\n", argv[0]);
        return 2;
    }
    QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.exists() && !QDir().mkpath(dossier.path())) return 1;
    bool ok = Generer(DessinerStable, dossier.filePath(QStringLiteral("méthostable.jpg")));
    // Generer stands on the left of && so that the second picture is still attempted when the
    // first one failed.
    ok = Generer(DessinerInstable, dossier.filePath(QStringLiteral("méthoinstable.jpg"))) && ok;
    return ok ? 0 : 1;
}
