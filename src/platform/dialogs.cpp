/*
 * Shows the message, error and confirmation boxes, or lets an installed responder answer in their
 * place. ShowMessage and Confirmer only build a request; AfficherBoite decides who answers it.
 * With no responder, a print request runs the function its caller brought, and the other types go
 * to BoiteReelle, which builds a modal box and waits for it. The responder is a single object
 * shared by the whole program.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/contexte.h"

namespace {

RepondeurBoite& Repondeur() {
    static RepondeurBoite repondeur;
    return repondeur;
}

// A box of our own buttons, so that their texts stay French whatever the
// system language.
ReponseBoite BoiteReelle(const DemandeBoite& demande) {
    QMessageBox boite;
    DevantLesFenetresAuPremierPlan(boite);
    boite.setWindowTitle(demande.titre);
    boite.setText(demande.texte);
    QPushButton* ok = boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    boite.setDefaultButton(ok);
    switch (demande.type) {
    case TypeBoite::Message:
        boite.setIcon(QMessageBox::NoIcon);
        boite.setEscapeButton(ok);
        break;
    case TypeBoite::Erreur:
        boite.setIcon(QMessageBox::Critical);
        boite.setEscapeButton(ok);
        break;
    case TypeBoite::Confirmation: {
        boite.setIcon(QMessageBox::Question);
        QPushButton* annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        // Escape and the box's own close both take the escape button.
        boite.setEscapeButton(annuler);
        if (QScreen* ecran = QGuiApplication::primaryScreen()) {
            // The layout has to be up to date before sizeHint is read, or the texts and buttons
            // just added might not count. On a screen 1920 wide at x 0, a box 400 wide goes to x
            // 760.
            if (boite.layout()) boite.layout()->activate();
            const QSize taille = boite.sizeHint();
            const QRect zone = ecran->geometry();
            boite.move(zone.x() + (zone.width() - taille.width()) / 2,
                       zone.y() + (zone.height() - taille.height()) / 2);
        }
        break;
    }
    case TypeBoite::DialogueImpression:
        break;
    }
    boite.exec();
    // Message and error boxes have ok as their escape button, so Escape gives OK there.
    return boite.clickedButton() == ok ? ReponseBoite::OK : ReponseBoite::Annuler;
}

}  // namespace

void DevantLesFenetresAuPremierPlan(QWidget& boite) {
    // Only the native window gets the link: a parent widget would pass on its
    // disabled state to the box.
    if (QWidget* proprietaire = Contexte::FenetreRepondue(&boite)) {
        // winId creates the native window; until then windowHandle may be null, on either side of
        // the link.
        boite.winId();
        proprietaire->winId();
        boite.windowHandle()->setTransientParent(proprietaire->windowHandle());
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &boite && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            boite.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
    }
}

RepondeurBoite DefinirRepondeur(RepondeurBoite repondeur) {
    // The old responder is handed back so that the caller can put it in place again afterwards.
    RepondeurBoite ancien = std::move(Repondeur());
    Repondeur() = std::move(repondeur);
    return ancien;
}

bool RepondeurInstalle() { return static_cast<bool>(Repondeur()); }

ReponseBoite AfficherBoite(const DemandeBoite& demande) {
    if (Repondeur()) {
        RepondeurBoite repondeur = Repondeur();  // it may replace itself while answering
        return repondeur(demande);
    }
    // A print request without a function of its own counts as cancelled.
    if (demande.type == TypeBoite::DialogueImpression) {
        return demande.boiteReelle ? demande.boiteReelle() : ReponseBoite::Annuler;
    }
    return BoiteReelle(demande);
}

void ShowMessage(const QString& texte) {
    AfficherBoite({TypeBoite::Message, Contexte::Titre(), texte});
}

bool Confirmer(const QString& question) {
    return AfficherBoite({TypeBoite::Confirmation, QStringLiteral("Confirmation"), question}) == ReponseBoite::OK;
}
