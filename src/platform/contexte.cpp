/*
 * Keeps the application's title and main window in function-local statics, created at first use,
 * and picks from them the window a box answers.
 */
#include "platform/contexte.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

QString& TitreGarde() {
    static QString titre;
    return titre;
}

// The QPointer turns null when the window is destroyed, so no stale pointer is handed out.
QPointer<QWidget>& Principale() {
    static QPointer<QWidget> fenetre;
    return fenetre;
}

}  // namespace

namespace Contexte {

QString Titre() { return TitreGarde(); }

void DefinirTitre(const QString& titre) { TitreGarde() = titre; }

QWidget* FenetrePrincipale() { return Principale(); }

void DefinirFenetrePrincipale(QWidget* fenetre) { Principale() = fenetre; }

QWidget* FenetreRepondue(const QWidget* boite) {
    auto convient = [boite](QWidget* w) { return w != nullptr && w != boite && w->isVisible(); };
    if (QWidget* active = QApplication::activeWindow(); convient(active)) return active;
    if (QWidget* principale = Principale(); convient(principale)) return principale;
    return nullptr;
}

}  // namespace Contexte
