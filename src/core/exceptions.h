#pragma once

#include <stdexcept>
#include <string>

// The program's error classes. Every message is the French text the student
// sees, UTF-8 encoded; the application's default error box shows it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

#define ASSERV_EXCEPTION(Nom, Base)                 \
    class Nom : public Base {                       \
    public:                                         \
        using Base::Base;                           \
    }

// Floating-point errors, raised from the status flags (never from signals).
ASSERV_EXCEPTION(EMathError, Exception);
ASSERV_EXCEPTION(EInvalidOp, EMathError);   // "Opération en virgule flottante incorrecte"
ASSERV_EXCEPTION(EZeroDivide, EMathError);  // "Division par zéro en virgule flottante"
ASSERV_EXCEPTION(EOverflow, EMathError);    // "Débordement en virgule flottante"

ASSERV_EXCEPTION(EConvertError, Exception);      // "'%s' n'est pas une valeur en virgule flottante correcte"
ASSERV_EXCEPTION(EInvalidOperation, Exception);  // "Impossible de rendre modale une fenêtre visible"
ASSERV_EXCEPTION(EFOpenError, Exception);        // "Impossible d'ouvrir le fichier %s"
ASSERV_EXCEPTION(EInvalidGraphic, Exception);    // "Extension de fichier graphique inconnue (.%s)"
ASSERV_EXCEPTION(EJPEG, EInvalidGraphic);        // "Erreur JPEG #%d"
ASSERV_EXCEPTION(EPrinter, Exception);           // printer refusals
ASSERV_EXCEPTION(EOutOfResources, Exception);    // "Erreur au chargement du flux"
ASSERV_EXCEPTION(AxisException, Exception);      // axis range refusals

#undef ASSERV_EXCEPTION

namespace Messages {
inline constexpr const char* OperationIncorrecte = "Opération en virgule flottante incorrecte";
inline constexpr const char* DivisionParZero = "Division par zéro en virgule flottante";
inline constexpr const char* Debordement = "Débordement en virgule flottante";
inline constexpr const char* ModaleVisible = "Impossible de rendre modale une fenêtre visible";
inline constexpr const char* AxeMaximum = "La valeur maximum de l'axe doit être >= Minimum";
inline constexpr const char* AxeMinimum = "La valeur minimum de l'axe doit être <= Maximum";
inline constexpr const char* AucuneImprimante = "Aucune imprimante par défaut sélectionnée";
inline constexpr const char* ImprimanteIncorrecte = "Imprimante sélectionnée incorrecte";
inline constexpr const char* OperationNonSupportee = "Opération non supportée par l'imprimante sélectionnée";
inline constexpr const char* ImpressionEnCours = "Impression en cours";
inline constexpr const char* ChargementFlux = "Erreur au chargement du flux";
}  // namespace Messages
