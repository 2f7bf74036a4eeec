#pragma once

#include <QFont>
#include <QString>

#include <memory>

#include "platform/dialogs.h"

class QPainter;
class QPrinter;

enum TPrinterOrientation { poPortrait, poLandscape };

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TCanvasFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10;  // points, at the printer's resolution
    int Style = 0;  // TFontStyle flags
};

// The printer's canvas during a job.
class TCanvas {
public:
    TCanvasFont Font;
    // Draws text with its top-left corner at (x, y), in the current font.
    void TextOut(int x, int y, const QString& texte);
    QPainter* Painter() const { return painter_; }

private:
    friend class TPrinter;
    QPainter* painter_ = nullptr;
};

// The one printer object of the program, over Qt's printing on the system's printers.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();

    TPrinterOrientation Orientation() const;       // EPrinter when refused
    void SetOrientation(TPrinterOrientation o);    // EPrinter when refused
    QString Title;  // job title; kept once set

    void BeginDoc();  // EPrinter "Imprimante sélectionnée incorrecte" when it cannot open
    void EndDoc();
    void Abort();     // discards what was drawn; no job afterwards
    void NewPage();
    bool Printing() const;

    int PageWidth() const;   // printable area, printer pixels
    int PageHeight() const;
    int Resolution() const;  // printer pixels per inch
    TCanvas& Canvas() { return canvas_; }

    QPrinter& QtPrinter();
    // True when a default or chosen printer exists (or output goes to a file).
    bool ImprimanteDisponible() const;

    // Tests and offscreen use: send every job to this PDF file instead of a queue.
    void ImprimerVersPdf(const QString& chemin);
    void ChoisirImprimante(const QString& nom);   // a named system queue

private:
    void Liberer();  // ends the painter and forgets the job's file

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    TCanvas canvas_;
    bool pdf_ = false;
    QString cheminPdf_;      // where ImprimerVersPdf sends the jobs
    QString fichierTravail_; // the job's page description until it is handed over
};

TPrinter* Printer();

// The real print dialog over the shared printer (the seam's answer when no
// responder is installed).
ReponseBoite MontrerDialogueImpression();

// The print dialog, default options: printer and its settings, no page range,
// no selection, no print to file. A confirmed choice becomes the shared printer's.
class TPrintDialog {
public:
    // "Aucune imprimante par défaut sélectionnée" when there is no printer (not
    // shown); "Impression en cours" when confirmed while a job is under way.
    bool Execute();
};
