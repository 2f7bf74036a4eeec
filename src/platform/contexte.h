#pragma once

#include <QString>

class QWidget;

// What the boxes need to know of the application: its title and its main
// window. It sits below every other piece of the platform, so that the boxes
// never reach up to the application, the windows or the printer.
namespace Contexte {

QString Titre();
void DefinirTitre(const QString& titre);

QWidget* FenetrePrincipale();
void DefinirFenetrePrincipale(QWidget* fenetre);

// The window a box answers: the active window, else the main window; null
// when neither is shown. `boite` itself never counts.
QWidget* FenetreRepondue(const QWidget* boite = nullptr);

}  // namespace Contexte
