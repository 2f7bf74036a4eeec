#pragma once

#include <QFrame>
#include <QRect>
#include <QSize>
#include <QPoint>

#include <array>
#include <memory>

#include "core/flottant.h"
#include "platform/chart.h"
#include "platform/form.h"
#include "platform/printer.h"

class QAction;
class QMenuBar;

// Where the analysis page puts its header, its seven bands and its footer,
// in printer pixels of a printable area W × H.
struct PageAnalyse {
    int MargeGauche = 0;
    int LargeurBande = 0;
    int MargeHaute = 0;
    int HauteurBande = 0;
    QPoint Entete;
    QPoint PiedDePage;
    QRect Bande(int k) const;  // k = 0 to 6, from the top
};
PageAnalyse CalculerPageAnalyse(int largeur, int hauteur);

// The analysis window: the last run on ten charts, with horizontal zoom and
// moves and a one-page print-out.
class TForm2 : public TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Controls, in the order of the window's definition.
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    TChart* Chart2 = nullptr;
    TChart* Chart3 = nullptr;
    TChart* Chart4 = nullptr;
    TChart* Chart1 = nullptr;
    TChart* Chart5 = nullptr;
    TChart* Chart6 = nullptr;
    TChart* Chart7 = nullptr;
    TChart* Chart8 = nullptr;
    TChart* Chart9 = nullptr;
    TChart* Chart10 = nullptr;

    TFastLineSeries* FastLineSeries1 = nullptr;
    TFastLineSeries* FastLineSeries2 = nullptr;
    TFastLineSeries* Series2 = nullptr;
    TFastLineSeries* FastLineSeries3 = nullptr;
    TFastLineSeries* Series1 = nullptr;
    TFastLineSeries* FastLineSeries19 = nullptr;
    TFastLineSeries* FastLineSeries20 = nullptr;
    TFastLineSeries* FastLineSeries4 = nullptr;
    TFastLineSeries* FastLineSeries5 = nullptr;
    TFastLineSeries* FastLineSeries6 = nullptr;
    TFastLineSeries* FastLineSeries7 = nullptr;
    TFastLineSeries* FastLineSeries8 = nullptr;
    TFastLineSeries* FastLineSeries9 = nullptr;
    TFastLineSeries* FastLineSeries10 = nullptr;
    TFastLineSeries* FastLineSeries11 = nullptr;
    TFastLineSeries* FastLineSeries12 = nullptr;
    TFastLineSeries* FastLineSeries13 = nullptr;
    TFastLineSeries* FastLineSeries14 = nullptr;
    TFastLineSeries* FastLineSeries15 = nullptr;
    TFastLineSeries* FastLineSeries16 = nullptr;
    TFastLineSeries* FastLineSeries17 = nullptr;
    TFastLineSeries* Series3 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QAction* imprimer1 = nullptr;
    QAction* ZoomH1 = nullptr;
    QAction* ZoomH2 = nullptr;
    QAction* DeplHdroite1 = nullptr;
    QAction* DeplacementHgauche1 = nullptr;
    QAction* Imageinitiale2 = nullptr;

    std::unique_ptr<TPrintDialog> PrintDialog1;

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void imprimer1Click();
    void ZoomH1Click();
    void ZoomH2Click();
    void DeplHdroite1Click();
    void DeplacementHgauche1Click();
    void Imageinitiale2Click();

    // The layout of the creation for a given client size (below the menu bar).
    void Disposer(int largeurClient, int hauteurClient);
    // The client size of the maximised window: work area less frame and menu bar.
    QSize ClientMaximise() const;

    // The ten charts in number order, and the nine that follow Chart2.
    std::array<TChart*, 10> Graphes() const;
    std::array<TChart*, 9> GraphesSuivants() const;

    // The scales last computed (read by tests).
    Extended LireMaxOrdre() const { return MaxOrdre; }
    Extended LireMinOrdre() const { return MinOrdre; }
    Extended LireMaxErreur() const { return MaxErreur; }
    Extended LireMinErreur() const { return MinErreur; }
    Extended LireMaxConsigneRetour() const { return MaxConsigneRetour; }
    Extended LireMinConsigneRetour() const { return MinConsigneRetour; }

    // Shown maximised: placed on the work area itself as well, for a desktop
    // without a window manager to honour the maximised state.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    Extended MaxOrdre = 0;
    Extended MinOrdre = 0;
    Extended MaxErreur = 0;
    Extended MinErreur = 0;
    Extended MaxConsigneRetour = 0;
    Extended MinConsigneRetour = 0;

    void CalculerEchelles();
    void TracerCourbes();

    void ChangerFin(Extended facteur);
    void Deplacer(int sens);
    void Redisposer(QObject* objet);  // a resized client area or column
    void PlacerPanneaux();
    void PlacerGraphes(QFrame* panneau, const std::array<TChart*, 5>& graphes);

    QSize clientDispose_;      // the client size the layout was made for
    bool cadreConnu_ = false;  // the window manager's frame has been seen
};

extern TForm2* Form2;
