#include "core/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// 2π rounded to the 80-bit format.
constexpr Extended DeuxPi = 6.283185307179586477L;

struct ConstantesMoteur {
    Extended gain;         // G
    Extended coefficient;  // c, per millisecond
    int longueur;          // N, length of the moving average
};

constexpr ConstantesMoteur Faible{1.4L, 0.005L, 10};
constexpr ConstantesMoteur Moyenne{1.2L, 0.003L, 15};
constexpr ConstantesMoteur Forte{0.9L, 0.001L, 20};

const ConstantesMoteur* ConstantesPour(const std::string& inertie) {
    if (inertie == "faible") return &Faible;
    if (inertie == "moyenne") return &Moyenne;
    if (inertie == "forte") return &Forte;
    return nullptr;
}

// Hundredfold rounded to 64 bits, ties to even under the default rounding
// mode; out of range it raises the invalid flag, which the caller checks.
std::int32_t CentiemesSansVerification(Extended valeur) {
    const long long arrondi = Sceller(std::llrintl(valeur * 100));
    return static_cast<std::int32_t>(arrondi);  // keeps the low 32 bits: the slot wraps
}

}  // namespace

void Simulateur::EffacerMemoire() {
    for (auto& canal : Memoire) std::fill(canal.begin() + 1, canal.begin() + 2000, 0);
    Indice = 1999;  // where the clearing loop leaves its counter
}

std::int32_t Simulateur::EnCentiemes(Extended valeur) {
    EffacerDrapeauxFlottants();
    const std::int32_t resultat = CentiemesSansVerification(valeur);
    VerifierDrapeauxFlottants();
    return resultat;
}

void Simulateur::Memoriser() {
    // All seven conversions first: a value out of range throws before the
    // index moves or any slot changes.
    EffacerDrapeauxFlottants();
    const std::int32_t consigne = CentiemesSansVerification(Consigne);
    const std::int32_t retour = CentiemesSansVerification(Retour);
    const std::int32_t ordreP = CentiemesSansVerification(OrdreP);
    const std::int32_t ordreI = CentiemesSansVerification(OrdreI);
    const std::int32_t ordreD = CentiemesSansVerification(OrdreD);
    const std::int32_t ordreTotal = CentiemesSansVerification(OrdreTotal);
    const std::int32_t erreur = CentiemesSansVerification(Erreur);
    VerifierDrapeauxFlottants();

    // The index is held at 1998; an index that was never reset still lands
    // inside slots 1 to 1998, so slots 0 and 2000 are never written.
    std::int64_t suivant = static_cast<std::int64_t>(Indice) + 1;
    if (suivant < 1) suivant = 1;
    if (suivant > 1998) suivant = 1998;
    Indice = static_cast<std::int32_t>(suivant);

    const auto k = static_cast<std::size_t>(Indice);
    Memoire[CanalConsigne][k] = consigne;
    Memoire[CanalRetour][k] = retour;
    Memoire[CanalOrdreP][k] = ordreP;
    Memoire[CanalOrdreI][k] = ordreI;
    Memoire[CanalOrdreD][k] = ordreD;
    Memoire[CanalOrdreTotal][k] = ordreTotal;
    Memoire[CanalErreur][k] = erreur;
}

void Simulateur::SimulerPas() {
    // The step is computed into locals and committed only once the flags are
    // clean: a step that throws leaves the state of the previous step whole.
    EffacerDrapeauxFlottants();
    const Extended te = Te;

    Extended position = PositionMoteur;
    Extended retour = Retour;
    if (TypeRegulation == "position") {
        position = (te * VitesseMoteur) / 500 + PositionMoteur;
        if (position > 20) position = 20;
        retour = position;
    }
    if (TypeRegulation == "vitesse") retour = VitesseMoteur;

    const Extended erreur = Consigne - retour;
    const Extended ordreP = Kp * erreur;
    const Extended ordreD = (((erreur - ErreurPrecedente) * Kd) * 1000) / te;
    const Extended ordreI = (((SommeErreurs + erreur) * Ki) * te) / 1000;
    const Extended somme = SommeErreurs + erreur;
    const Extended ordreTotal = Boucle == "Ouv" ? Consigne : (ordreP + ordreD) + ordreI;

    const ConstantesMoteur* moteur = ConstantesPour(Inertie);
    Extended entree = EntreeMoteur;
    Extended brute = VitesseBrute;
    Extended vitesse = VitesseMoteur;
    double nouvelleEntree = 0;
    if (moteur != nullptr) {
        entree = moteur->gain * ordreTotal;
        brute = ((entree - VitesseBrute) * moteur->coefficient) * te + VitesseBrute;
        Extended cumul = brute;
        for (int i = 0; i <= moteur->longueur - 2; ++i) {
            cumul = cumul + static_cast<Extended>(Historique[static_cast<std::size_t>(i)]);
        }
        vitesse = cumul / moteur->longueur;
        // Rounding into the history is where a lag state beyond the double
        // range overflows.
        nouvelleEntree = Sceller(static_cast<double>(brute));
    }

    Sceller(position);
    Sceller(retour);
    Sceller(ordreP);
    Sceller(ordreD);
    Sceller(ordreI);
    Sceller(somme);
    Sceller(ordreTotal);
    Sceller(vitesse);
    VerifierDrapeauxFlottants();

    PositionMoteur = position;
    Retour = retour;
    Erreur = erreur;
    OrdreP = ordreP;
    OrdreD = ordreD;
    ErreurPrecedente = erreur;
    OrdreI = ordreI;
    SommeErreurs = somme;
    OrdreTotal = ordreTotal;
    if (moteur != nullptr) {
        EntreeMoteur = entree;
        VitesseBrute = brute;
        VitesseMoteur = vitesse;
        for (int i = moteur->longueur - 2; i >= 1; --i) {
            Historique[static_cast<std::size_t>(i)] = Historique[static_cast<std::size_t>(i - 1)];
        }
        Historique[0] = nouvelleEntree;
    }
}

void Simulateur::CalculerConsigne() {
    // Computed into locals and committed once the flags are clean, like the step.
    EffacerDrapeauxFlottants();
    const Extended te = Te;
    const Extended deuxTe = static_cast<Extended>(2 * static_cast<std::int64_t>(Te));
    const Extended h = (Periode * 1000) / deuxTe;
    const Extended m = ValeurMoyenne;
    const Extended a = Amplitude;
    Extended k = Compteur;
    Extended consigne;

    if (FormeConsigne == "triang") {
        k = k + 1;
        if (k <= h) {
            consigne = ((a * 2) * k) / h + (m - a);
        } else {
            consigne = (m + a) - ((a * 2) * (k - h)) / h;
        }
        if (k >= 2 * h) k = 0;
    } else if (FormeConsigne == "sin") {
        const Extended delta = (te / (Periode * 1000)) * DeuxPi;
        k = k + delta;
        consigne = sinl(k) * a + m;
        if (k > DeuxPi - delta) k = 0;
    } else if (FormeConsigne == "echelon") {
        k = k + 1;
        if (k == 110) k = 105;
        consigne = k >= 50 ? AmplitudeEchelon : NiveauBas;
    } else {
        k = k + 1;
        consigne = k <= h ? m + a : m - a;
        if (k >= 2 * h) k = 0;
    }

    Sceller(h);
    Sceller(k);
    Sceller(consigne);
    VerifierDrapeauxFlottants();

    DemiPeriode = h;
    Compteur = k;
    Consigne = consigne;
}

void Simulateur::InitialiserPas() {
    Erreur = 0;
    ErreurPrecedente = 0;
    SommeErreurs = 0;
    PositionMoteur = 0;
    EntreeMoteur = 0;
    VitesseBrute = 0;
    VitesseMoteur = 0;
    Historique.fill(0);
    Indice = 0;
    Compteur = 0;
}
