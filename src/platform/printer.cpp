#include "platform/printer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <dlfcn.h>

#include <vector>

#include "core/exceptions.h"

namespace {

// Hands a finished page description to the spooler. Qt's own engine would do
// it when the painter ends, with no way to take the job back, so the layer
// keeps the file and submits it itself; an abandoned job never reaches the queue.
int SoumettreAuSpouleur(const QString& file, const QString& fichier, const QString& titre,
                        const std::vector<std::pair<QByteArray, QByteArray>>& options) {
    // Must match the layout of the CUPS option structure, two char pointers in this order, since
    // the array is passed straight to the library.
    struct OptionSpouleur {
        char* name;
        char* value;
    };
    using Soumettre = int (*)(const char*, const char*, const char*, int, OptionSpouleur*);
    // Looked up once, at the first submission, and kept. Without the library or the symbol the
    // pointer is null and the function returns 0, which EndDoc treats as a failed job.
    static Soumettre soumettre = []() -> Soumettre {
        void* bibliotheque = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!bibliotheque) return nullptr;
        return reinterpret_cast<Soumettre>(dlsym(bibliotheque, "cupsPrintFile"));
    }();
    if (!soumettre) return 0;
    std::vector<OptionSpouleur> tableau;
    for (const auto& [nom, valeur] : options) {
        // The entries only point into the byte arrays of options, which must stay alive and
        // unchanged until the call returns.
        tableau.push_back({const_cast<char*>(nom.constData()), const_cast<char*>(valeur.constData())});
    }
    // Keeps what precedes the first slash: "bureau/recto" becomes "bureau", the queue without its
    // instance.
    const QByteArray nomFile = file.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    return soumettre(nomFile.constData(), QFile::encodeName(fichier).constData(), titre.toUtf8().constData(),
                     static_cast<int>(tableau.size()), tableau.empty() ? nullptr : tableau.data());
}

void DefinirFichierSortie(QPrinter& printer, const QString& chemin) {
    // Straight to the engine: QPrinter::setOutputFileName would also switch formats.
    printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, chemin);
}

// Where Qt's print dialog keeps the spooler options of its printer properties.
constexpr auto ProprieteOptionsSpouleur = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Returns the pointer by reference, so that Printer can fill it and the clean-up at exit can reset
// it.
TPrinter*& Instance() {
    static TPrinter* instance = nullptr;
    return instance;
}

}  // namespace

// The font is rebuilt from Font at each call, so a change to its fields shows from the next text
// on. Outside a job there is no painter and nothing happens.
void TCanvas::TextOut(int x, int y, const QString& texte) {
    if (!painter_) return;
    QFont police(Font.Name);
    police.setPointSizeF(Font.Size);
    police.setBold((Font.Style & fsBold) != 0);
    police.setItalic((Font.Style & fsItalic) != 0);
    police.setUnderline((Font.Style & fsUnderline) != 0);
    police.setStrikeOut((Font.Style & fsStrikeOut) != 0);
    painter_->setFont(police);
    // The point is the text's top-left corner; Qt draws from the baseline.
    const QFontMetrics mesures(painter_->font(), painter_->device());
    // The metrics are those of the printer, so the ascent is in its pixels: with an ascent of 38,
    // y = 100 puts the baseline at 138.
    painter_->drawText(x, y + mesures.ascent(), texte);
}

namespace {
// Printer pixels are 300 to the inch: the page geometries place text lines a
// fixed number of printer pixels apart, which at Qt's 1200 dpi would make the
// lines of a 10-point font overlap.
constexpr int ResolutionImpression = 300;
}  // namespace

TPrinter::TPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setResolution(ResolutionImpression);
}

// Abort ends the painter while its printer still exists and removes the work file.
TPrinter::~TPrinter() {
    if (Printing()) Abort();
}

QPrinter& TPrinter::QtPrinter() { return *printer_; }

bool TPrinter::ImprimanteDisponible() const {
    if (pdf_) return true;
    // The format test rules out a QPrinter that is in PDF format without ImprimerVersPdf having
    // been called.
    return printer_->outputFormat() == QPrinter::NativeFormat && !printer_->printerName().isEmpty() &&
           printer_->isValid();
}

TPrinterOrientation TPrinter::Orientation() const {
    if (!ImprimanteDisponible()) throw EPrinter(Messages::OperationNonSupportee);
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    // Tested first, so during a job the caller hears that printing is under way, whatever the
    // state of the printer.
    if (Printing()) throw EPrinter(Messages::ImpressionEnCours);
    if (!ImprimanteDisponible()) throw EPrinter(Messages::OperationNonSupportee);
    const auto voulue = o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!printer_->setPageOrientation(voulue)) throw EPrinter(Messages::OperationNonSupportee);
}

bool TPrinter::Printing() const { return painter_ != nullptr; }

void TPrinter::BeginDoc() {
    if (Printing()) throw EPrinter(Messages::ImpressionEnCours);
    if (!ImprimanteDisponible()) throw EPrinter(Messages::ImprimanteIncorrecte);

    // The page is described in a work file first: a PDF file appears only
    // when the job ends, a queue gets the job only then.
    QString modele = pdf_ ? cheminPdf_ + QStringLiteral(".XXXXXX.partiel")
                          : QDir::temp().filePath(QStringLiteral("asservissement-XXXXXX.prn"));
    // Serves to reserve a unique name, the X's being replaced. The PDF work file lies beside its
    // target, so the final rename stays within one directory.
    QTemporaryFile travail(modele);
    // The file must outlive this object, which goes away when BeginDoc returns; EndDoc, Abort or
    // the failure branch below removes or renames it.
    travail.setAutoRemove(false);
    if (!travail.open()) throw EPrinter(Messages::ImprimanteIncorrecte);
    fichierTravail_ = travail.fileName();
    travail.close();

    printer_->setDocName(Title);
    // The print dialog works on this same QPrinter, so the resolution is set again before each
    // job.
    printer_->setResolution(ResolutionImpression);
    DefinirFichierSortie(*printer_, fichierTravail_);
    painter_ = std::make_unique<QPainter>();
    // On failure everything is undone before throwing: no painter, the former output path, no work
    // file. Printing() is then false and another job can be tried.
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        DefinirFichierSortie(*printer_, pdf_ ? cheminPdf_ : QString());
        QFile::remove(fichierTravail_);
        fichierTravail_.clear();
        throw EPrinter(Messages::ImprimanteIncorrecte);
    }
    // Lent, not given: the canvas can draw from here until Liberer takes the pointer back.
    canvas_.painter_ = painter_.get();
}

// Common end of EndDoc and Abort. It leaves fichierTravail_ alone because both still need the path
// afterwards.
void TPrinter::Liberer() {
    canvas_.painter_ = nullptr;
    if (painter_) {
        // EndDoc has already ended the painter to get its result; Abort has not.
        if (painter_->isActive()) painter_->end();
        painter_.reset();
    }
    // Otherwise the engine would keep pointing at the work file of the finished job.
    DefinirFichierSortie(*printer_, pdf_ ? cheminPdf_ : QString());
}

void TPrinter::EndDoc() {
    if (!Printing()) return;
    // Ending the painter completes the page description, so its result decides whether the file
    // can be handed over.
    const bool fini = painter_->end();
    Liberer();
    // Copied and cleared before anything can throw, so a failed job leaves no trace in the object
    // and BeginDoc can be called again.
    const QString travail = fichierTravail_;
    fichierTravail_.clear();
    if (!fini) {
        QFile::remove(travail);
        throw EPrinter(Messages::ImprimanteIncorrecte);
    }

    if (pdf_) {
        // QFile::rename does not overwrite, so an earlier PDF at that path has to go first.
        QFile::remove(cheminPdf_);
        if (!QFile::rename(travail, cheminPdf_)) {
            QFile::remove(travail);
            throw EPrinter(Messages::ImprimanteIncorrecte);
        }
        return;
    }

    // The work file is submitted outside Qt, so the settings held by the QPrinter are passed on as
    // spooler options.
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout mise = printer_->pageLayout();
    options.emplace_back("media", mise.pageSize().key().toUtf8());
    const bool paysage = mise.orientation() == QPageLayout::Landscape;
    switch (printer_->duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        // Automatic duplex follows the orientation: portrait pages turn on the long edge,
        // landscape pages on the short one.
        options.emplace_back("sides", paysage ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (paysage) options.emplace_back("landscape", "");
    // A single copy sends neither option; collation matters only from two copies up.
    if (printer_->copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer_->copyCount()));
        if (printer_->collateCopies()) options.emplace_back("Collate", "True");
    }
    // The spooler options chosen in the print dialog's printer properties, as name/value pairs.
    const QStringList choisies = printer_->printEngine()->property(ProprieteOptionsSpouleur).toStringList();
    // Names sit at even positions and values after them. The i + 1 test drops a last name without
    // a value: five strings give two pairs.
    for (qsizetype i = 0; i + 1 < choisies.size(); i += 2) {
        options.emplace_back(choisies[i].toUtf8(), choisies[i + 1].toUtf8());
    }
    const int travailSpouleur = SoumettreAuSpouleur(printer_->printerName(), travail, Title, options);
    // The spooler call has sent the contents by the time it returns, so the file goes whether or
    // not the job was accepted.
    QFile::remove(travail);
    // CUPS returns a positive job number on success and 0 on failure.
    if (travailSpouleur <= 0) throw EPrinter(Messages::ImprimanteIncorrecte);
}

void TPrinter::Abort() {
    if (!Printing()) return;
    Liberer();
    // Deleted after Liberer, because ending the painter still writes to the file.
    QFile::remove(fichierTravail_);
    fichierTravail_.clear();
}

void TPrinter::NewPage() {
    if (!Printing()) return;
    // The job stays open when this throws, so the caller has to call Abort, as TRichEdit::Print
    // does.
    if (!printer_->newPage()) throw EPrinter(Messages::OperationNonSupportee);
}

// Depends on the current page layout and resolution: at 300 pixels to the inch, a printable width
// of 8 inches gives 2400.
int TPrinter::PageWidth() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).width()); }

int TPrinter::PageHeight() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).height()); }

int TPrinter::Resolution() const { return printer_->resolution(); }

void TPrinter::ImprimerVersPdf(const QString& chemin) {
    if (Printing()) throw EPrinter(Messages::ImpressionEnCours);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // Made absolute now, so a later change of the current directory does not move the output.
    cheminPdf_ = QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
    DefinirFichierSortie(*printer_, cheminPdf_);
    printer_->setResolution(ResolutionImpression);
    pdf_ = true;
}

// Leaves PDF mode and clears the output path, so that jobs go to a queue again.
void TPrinter::ChoisirImprimante(const QString& nom) {
    if (Printing()) throw EPrinter(Messages::ImpressionEnCours);
    pdf_ = false;
    cheminPdf_.clear();
    DefinirFichierSortie(*printer_, QString());
    printer_->setPrinterName(nom);
    printer_->setResolution(ResolutionImpression);
}

// Created at first use. The post routine runs when the application object is destroyed; the
// destructor then aborts a job still open.
TPrinter* Printer() {
    if (!Instance()) {
        Instance() = new TPrinter;
        // Gone with the application, while Qt's printing support still stands.
        qAddPostRoutine([] {
            delete Instance();
            Instance() = nullptr;
        });
    }
    return Instance();
}

namespace {

// With CUPS, Qt's Unix dialog still offers the spooler's own choice of pages
// (range, page list, odd/even) with PrintPageRange off, and shows it again on
// every show: hidden on each show, "all pages" kept. Qt-version dependent: found
// by its objectName in Qt 6.4's form (test_dialogue_impression catches a rename).
class SansChoixDesPages : public QObject {
public:
    explicit SansChoixDesPages(QPrintDialog& dialogue) : QObject(&dialogue), dialogue_(dialogue) {
        dialogue.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (objet == &dialogue_ && evenement->type() == QEvent::Show) {
            if (auto* tout = dialogue_.findChild<QAbstractButton*>(QStringLiteral("printAll"))) tout->setChecked(true);
            if (auto* groupe = dialogue_.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) groupe->hide();
        }
        return false;
    }

private:
    QPrintDialog& dialogue_;
};

}  // namespace

ReponseBoite MontrerDialogueImpression() {
    TPrinter* imprimante = Printer();
    // A printer in the middle of a job cannot take new settings: the dialog
    // then works on a copy, and its confirmation is refused by the caller.
    std::unique_ptr<QPrinter> copie;
    QPrinter* cible = &imprimante->QtPrinter();
    if (imprimante->Printing()) {
        copie = std::make_unique<QPrinter>(QPrinter::HighResolution);
        copie->setPrinterName(cible->printerName());
        cible = copie.get();
    }
    QPrintDialog dialogue(cible);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialogue.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogue.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    new SansChoixDesPages(dialogue);
    DevantLesFenetresAuPremierPlan(dialogue);
    return dialogue.exec() == QDialog::Accepted ? ReponseBoite::OK : ReponseBoite::Annuler;
}

bool TPrintDialog::Execute() {
    TPrinter* imprimante = Printer();
    if (!imprimante->ImprimanteDisponible()) throw EPrinter(Messages::AucuneImprimante);
    if (AfficherBoite({TypeBoite::DialogueImpression, QString(), QString(), MontrerDialogueImpression}) !=
        ReponseBoite::OK) {
        return false;
    }
    if (imprimante->Printing()) throw EPrinter(Messages::ImpressionEnCours);
    return true;
}
