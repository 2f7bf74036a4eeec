#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every box and the print dialog go through one seam, so that tests can answer
// them without a modal loop.
enum class TypeBoite {
    Message,          // plain box: title as caption, no icon, "OK"
    Erreur,           // default error box: title as caption, error icon, "OK"
    Confirmation,     // caption "Confirmation", question icon, "OK" (default) and "Annuler"
    DialogueImpression // the print dialog; the answer OK confirms it
};

enum class ReponseBoite { OK, Annuler };

struct DemandeBoite {
    TypeBoite type;
    QString titre;  // caption
    QString texte;  // message (empty for the print dialog)
    // The real print dialog, brought by its caller: the seam knows no printer.
    std::function<ReponseBoite()> boiteReelle = {};
};

using RepondeurBoite = std::function<ReponseBoite(const DemandeBoite&)>;

// Installs a responder that answers every box instead of showing it; an empty
// function puts the real boxes back. Returns the previous responder.
RepondeurBoite DefinirRepondeur(RepondeurBoite repondeur);
bool RepondeurInstalle();

// Shows a box through the seam (real modal box when no responder is installed).
ReponseBoite AfficherBoite(const DemandeBoite& demande);

// A box opened while a window that stays in front is shown (an open help
// viewer) would open behind it, out of sight while it holds the program: the
// box then stays in front as well. It is also made transient for the window
// it answers (the active one, else the main window), so that this window is
// never raised above it.
void DevantLesFenetresAuPremierPlan(QWidget& boite);

// The plain message box of the application, its title as caption.
void ShowMessage(const QString& texte);
// The close confirmation: true for "OK", false for "Annuler", Escape or the box's own close.
bool Confirmer(const QString& question);
