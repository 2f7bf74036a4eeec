#pragma once

#include <QMargins>
#include <QString>

#include "platform/form.h"
#include "platform/picture.h"

class QAction;
class QMenuBar;
class QScrollArea;
class QWidget;

// The tuning-method viewer: one picture for a naturally stable system and one
// for a naturally unstable system, chosen from the window's own menu. Each
// opening starts blank; the picture last loaded stays for the next choice.
class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();

    // Controls, in the order of the window's definition.
    QScrollArea* Defilement = nullptr;  // the client area, scrolling vertically
    QWidget* Client = nullptr;
    TImage* Image1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* naturellementstable1 = nullptr;
    QAction* Naturellementinstable1 = nullptr;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void naturellementstable1Click();
    void Naturellementinstable1Click();

    static inline const QString CaptionNeutre = QStringLiteral("méthode de réglage");
    static inline const QString CaptionStable = QStringLiteral("méthode de réglage de système naturellement stable");
    static inline const QString CaptionInstable =
        QStringLiteral("méthode de réglage de système naturellement instable");
    static inline const QString FichierStable = QStringLiteral("méthode/méthostable.jpg");
    static inline const QString FichierInstable = QStringLiteral("méthode/méthoinstable.jpg");

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ConstruireClient();
    void ConstruireMenu();
    void Choisir(const QString& caption, const QString& fichier);
    void PlacerCadre(int gauche, int haut);
    void PoserBande();
    bool CadreAttendu() const;

    QMargins cadrePose_;  // the frame that the last placing allowed for
};

extern TForm3* Form3;
