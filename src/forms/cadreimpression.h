#pragma once

#include <QRect>

#include <functional>

#include "core/nombres.h"

class TPrintDialog;

// The frame both chart print-outs share: the print dialog (nothing at all when
// it is cancelled), the hourglass, the page forced to portrait, one job around
// the body, the job abandoned when anything fails once begun, and the printer's
// orientation and the cursor put back however it ends. Errors go to the caller.
void ImprimerDansCadre(TPrintDialog& dialogue, const std::function<void()>& corps);

// Where the main chart's page puts its two lines and the chart, in printer
// pixels, for a printable area of W x H.
struct GeometriePage {
    int MargeCote = 0;      // a fifth of W
    int LargeurGraphe = 0;  // W less both side margins
    int MargeHaut = 0;      // a tenth of H, also the top of the header line
    int HauteurGraphe = 0;
    int GaucheTexte = 0;    // half the side margin
    int HautLigneParametres = 0;
    QRect RectangleGraphe;  // right and bottom edges outside, as printed
};

GeometriePage CalculerGeometriePage(int largeur, int hauteur);
