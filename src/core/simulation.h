#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/flottant.h"

// Channels of the run record, in the order the analysis window relies on.
enum TCanal : int {
    CanalConsigne = 0,
    CanalRetour = 1,
    CanalErreur = 2,
    CanalOrdreD = 3,
    CanalOrdreP = 4,
    CanalOrdreI = 5,
    CanalOrdreTotal = 6,
};

inline constexpr int NombreCanaux = 7;
inline constexpr int NombreEchantillons = 2001;  // slots 0 to 2000
using TMemoire = std::array<std::array<std::int32_t, NombreEchantillons>, NombreCanaux>;

// The simulation state that the main window owns for the life of the process:
// run record, run settings, mode keywords, step state and setpoint generator.
// No window code here: the main window derives from it and the other windows
// read it through Form1.
class Simulateur {
public:
    // Run record.
    TMemoire Memoire{};
    std::int32_t Indice = 0;
    // Zeroes slots 1 to 1999 of every channel and leaves Indice at 1999.
    void EffacerMemoire();
    // Records the step at the next slot, held at 1998; a value out of range
    // throws before the index or any slot changes.
    void Memoriser();
    // Hundredths as stored in a slot: hundredfold in extended precision,
    // rounded to 64 bits ties to even, low 32 bits kept; EInvalidOp beyond 64 bits.
    static std::int32_t EnCentiemes(Extended valeur);

    // Settings read by the step.
    Extended Kp = 0, Ki = 0, Kd = 0;
    std::int32_t Te = 50;  // ms; the main window sets it from Attente + 5
    std::string TypeRegulation;  // "vitesse", "position" or empty
    std::string Boucle;          // "Ouv" is the open loop, anything else closed
    std::string Inertie;         // "faible", "moyenne" or "forte"

    // Step state.
    Extended Consigne = 0, Retour = 0, Erreur = 0, ErreurPrecedente = 0, SommeErreurs = 0;
    Extended OrdreP = 0, OrdreD = 0, OrdreI = 0, OrdreTotal = 0;
    Extended PositionMoteur = 0, EntreeMoteur = 0, VitesseBrute = 0, VitesseMoteur = 0;
    std::array<double, 19> Historique{};
    // One step of the corrector and the motor model. A floating-point error
    // throws and leaves the state exactly as the previous step left it.
    void SimulerPas();

    // Setpoint generator and its parameters.
    std::string FormeConsigne;  // "echelon", "sin", "triang", "carr" or empty
    Extended Frequence = 0, Periode = 0, DemiPeriode = 0, Compteur = 0;
    Extended ValeurMoyenne = 0, Amplitude = 0, AmplitudeEchelon = 0;
    static constexpr Extended NiveauBas = 0;
    // Setpoint of the next step; a floating-point error (a period so long
    // that its half in samples overflows) throws and changes nothing.
    void CalculerConsigne();

    // The reset made just before the first step of a run (without Arret, which
    // belongs to the window): errors, motor state, history, Indice, Compteur.
    void InitialiserPas();
};
