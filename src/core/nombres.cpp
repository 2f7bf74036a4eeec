#include "core/nombres.h"

#include <algorithm>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "core/exceptions.h"

namespace {

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RefuserNombre(const std::string& texte) {
    throw EConvertError("'" + texte + "' n'est pas une valeur en virgule flottante correcte");
}

// Conversions read "." whatever the process locale says.
locale_t LocaleC() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// A value as its first 18 significant digits, correctly rounded:
// valeur = ±c0.c1c2...c17 × 10^exposant. Zero has the digits "0".
struct Decimal {
    bool negatif = false;
    std::string chiffres;
    int exposant = 0;

    bool EstNul() const { return chiffres.find_first_not_of('0') == std::string::npos; }
};

Decimal Ecrire18Chiffres(Extended valeur) {
    Decimal d;
    d.negatif = std::signbit(valeur);
    if (valeur == 0) {
        d.chiffres = "0";
        return d;
    }
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.17Le", std::fabs(valeur));
    // Only digits and the exponent are taken, so the locale's separator is irrelevant.
    const char* p = tampon;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (EstChiffre(*p)) d.chiffres += *p;
    }
    if (*p == 'e') d.exposant = std::atoi(p + 1);
    return d;
}

// Keeps the first `garder` significant digits, the last one raised when the
// first dropped digit is 5 or more (carrying as far as needed).
Decimal Arrondir(Decimal d, int garder) {
    if (garder >= static_cast<int>(d.chiffres.size())) return d;
    if (garder < 0) {
        d.chiffres = "0";  // the first dropped digit is a leading 0
        return d;
    }
    const bool monter = d.chiffres[static_cast<std::size_t>(garder)] >= '5';
    d.chiffres.resize(static_cast<std::size_t>(garder));
    if (!monter) {
        if (d.chiffres.empty()) d.chiffres = "0";
        return d;
    }
    int i = garder - 1;
    while (i >= 0 && d.chiffres[static_cast<std::size_t>(i)] == '9') d.chiffres[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++d.chiffres[static_cast<std::size_t>(i)];
    } else {
        // 9...9 became 10...0: one more integer digit, same digit count.
        d.chiffres.insert(d.chiffres.begin(), '1');
        if (d.chiffres.size() > 1) d.chiffres.pop_back();
        ++d.exposant;
    }
    return d;
}

// Digit of weight 10^puissance, '0' where the string holds none.
char ChiffreDePoids(const Decimal& d, int puissance) {
    const int index = d.exposant - puissance;
    if (index < 0 || index >= static_cast<int>(d.chiffres.size())) return '0';
    return d.chiffres[static_cast<std::size_t>(index)];
}

std::string SansZerosFinaux(std::string chiffres) {
    const auto dernier = chiffres.find_last_not_of('0');
    chiffres.erase(dernier == std::string::npos ? 1 : dernier + 1);
    return chiffres;
}

std::string FormeExposant(const Decimal& d) {
    const std::string chiffres = SansZerosFinaux(d.chiffres);
    std::string texte = d.negatif ? "-" : "";
    texte += chiffres[0];
    if (chiffres.size() > 1) texte += "." + chiffres.substr(1);
    texte += "E" + std::to_string(d.exposant);
    return texte;
}

std::string NonFini(Extended valeur) {
    if (std::isnan(valeur)) return "NAN";
    return valeur < 0 ? "-INF" : "INF";
}

// Fixed notation with `decimales` decimals and at most `precision` significant
// digits; a rounded value with more than `precision` integer digits goes to the
// exponent form. A value that rounds to zero has no sign.
std::string FormatFixePrecision(Extended valeur, int decimales, int precision) {
    if (!std::isfinite(valeur)) return NonFini(valeur);
    if (decimales < 0) decimales = 0;
    Decimal d = Ecrire18Chiffres(valeur);
    if (!d.EstNul()) d = Arrondir(d, std::min(d.exposant + 1 + decimales, precision));
    if (d.EstNul()) return decimales == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimales), '0');
    if (d.exposant + 1 > precision) return FormeExposant(d);

    std::string texte = d.negatif ? "-" : "";
    for (int puissance = std::max(d.exposant, 0); puissance >= 0; --puissance) texte += ChiffreDePoids(d, puissance);
    if (decimales > 0) {
        texte += '.';
        for (int puissance = -1; puissance >= -decimales; --puissance) texte += ChiffreDePoids(d, puissance);
    }
    return texte;
}

}  // namespace

Extended LireFlottant(const std::string& texte) {
    const std::size_t n = texte.size();
    std::size_t i = 0;
    while (i < n && texte[i] == ' ') ++i;
    const std::size_t debut = i;
    if (i < n && (texte[i] == '+' || texte[i] == '-')) ++i;
    // At least one digit on either side of the point: "1." and ".5" are
    // numbers, a lone "." is not.
    std::size_t chiffres = 0;
    while (i < n && EstChiffre(texte[i])) ++i, ++chiffres;
    if (i < n && texte[i] == '.') {
        ++i;
        while (i < n && EstChiffre(texte[i])) ++i, ++chiffres;
    }
    if (chiffres == 0) RefuserNombre(texte);
    // An exponent letter needs digits after it.
    if (i < n && (texte[i] == 'e' || texte[i] == 'E')) {
        ++i;
        if (i < n && (texte[i] == '+' || texte[i] == '-')) ++i;
        std::size_t chiffresExposant = 0;
        while (i < n && EstChiffre(texte[i])) ++i, ++chiffresExposant;
        if (chiffresExposant == 0) RefuserNombre(texte);
    }
    const std::size_t fin = i;
    while (i < n && texte[i] == ' ') ++i;
    if (i != n) RefuserNombre(texte);

    // The text is now known to be plain decimal; the C library rounds it
    // correctly. Its own flags are not the caller's business.
    const std::string nombre = texte.substr(debut, fin - debut);
    std::fexcept_t drapeaux;
    std::fegetexceptflag(&drapeaux, FE_ALL_EXCEPT);
    char* arret = nullptr;
    const Extended valeur = strtold_l(nombre.c_str(), &arret, LocaleC());
    std::fesetexceptflag(&drapeaux, FE_ALL_EXCEPT);
    if (arret != nombre.c_str() + nombre.size()) RefuserNombre(texte);
    // Beyond the 80-bit range is no number; too small to hold rounds to 0
    // or a denormal, as underflow is never an error here.
    if (std::isinf(valeur)) RefuserNombre(texte);
    return valeur;
}

std::string FormatFixe(Extended valeur, int decimales) { return FormatFixePrecision(valeur, decimales, 5); }

std::string FormatLecture(Extended valeur) { return FormatFixePrecision(valeur, 2, 6); }

// Shortest form of the value rounded to 15 significant digits. Plain notation
// from 1E-5 up to 15 integer digits; beyond, the exponent form "1.5E20",
// "1E-6" (no "+", no leading zeros in the power).
std::string FormatGeneral(Extended valeur) {
    if (!std::isfinite(valeur)) return NonFini(valeur);
    Decimal d = Ecrire18Chiffres(valeur);
    if (d.EstNul()) return "0";
    d = Arrondir(d, 15);
    d.chiffres = SansZerosFinaux(d.chiffres);
    if (d.exposant >= 15 || d.exposant < -5) return FormeExposant(d);

    std::string texte = d.negatif ? "-" : "";
    for (int puissance = std::max(d.exposant, 0); puissance >= 0; --puissance) texte += ChiffreDePoids(d, puissance);
    const int derniere = d.exposant - static_cast<int>(d.chiffres.size()) + 1;  // weight of the last digit
    if (derniere < 0) {
        texte += '.';
        for (int puissance = -1; puissance >= derniere; --puissance) texte += ChiffreDePoids(d, puissance);
    }
    return texte;
}

int ArrondiPair(Extended valeur) {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyintl(valeur));
}
