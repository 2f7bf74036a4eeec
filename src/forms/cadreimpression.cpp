/*
 * Computes the layout of the printed chart page and runs a print body inside one job, undoing the
 * orientation and cursor changes on success and on error alike.
 */
#include "forms/cadreimpression.h"

#include <cmath>
#include <optional>

#include "platform/form.h"
#include "platform/printer.h"

GeometriePage CalculerGeometriePage(int largeur, int hauteur) {
    GeometriePage g;
    // For 1000 x 1400: side margins 200, chart width 600, top margin 140, chart height (1400 -
    // 280) / 2 = 560, text at 100, parameter line at 190, chart at (200, 280).
    g.MargeCote = ArrondiPair(largeur * 20 / 100.0);
    g.LargeurGraphe = largeur - 2 * g.MargeCote;
    g.MargeHaut = ArrondiPair(hauteur * 10 / 100.0);
    g.HauteurGraphe = (hauteur - 2 * g.MargeHaut) / 2;
    g.GaucheTexte = ArrondiPair(g.MargeCote / 2.0);
    g.HautLigneParametres = g.MargeHaut + 50;
    g.RectangleGraphe = QRect(g.MargeCote, 2 * g.MargeHaut, g.LargeurGraphe, g.HauteurGraphe);
    return g;
}

void ImprimerDansCadre(TPrintDialog& dialogue, const std::function<void()>& corps) {
    if (!dialogue.Execute()) return;
    Screen::SetCursor(crHourGlass);
    std::optional<TPrinterOrientation> enregistree;
    // Puts back what the frame changed; on the error path a failure here must
    // not hide the error being reported.
    auto restaurer = [&enregistree] {
        try {
            if (enregistree) Printer()->SetOrientation(*enregistree);
        } catch (...) {
            Screen::SetCursor(crDefault);
            throw;
        }
        Screen::SetCursor(crDefault);
    };
    try {
        const TPrinterOrientation avant = Printer()->Orientation();
        Printer()->SetOrientation(poPortrait);
        // Recorded only after the change succeeded: if SetOrientation throws, restaurer finds
        // nothing to put back and resets just the cursor.
        enregistree = avant;
        Printer()->BeginDoc();
        try {
            corps();
            Printer()->EndDoc();
        } catch (...) {
            Printer()->Abort();
            throw;
        }
    } catch (...) {
        try {
            restaurer();
        } catch (...) {
            // the first error is the one the student must see
        }
        throw;
    }
    restaurer();
}
