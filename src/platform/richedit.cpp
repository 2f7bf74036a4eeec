#include "platform/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "core/exceptions.h"
#include "platform/printer.h"
#include "platform/rtf.h"

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setReadOnly(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TRichEdit::Clear() {
    clear();
}

std::optional<QString> TRichEdit::TexteBrut(const QByteArray& octets) {
    // Tab, line feed, vertical tab, form feed and carriage return are the only
    // control bytes of a text file; any other one means binary data.
    for (char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        if (o < 0x09 || (o > 0x0D && o < 0x20) || o == 0x7F) {
            return std::nullopt;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8.decode(octets);
    if (!utf8.hasError()) {
        return texte;
    }
    // Not UTF-8: the system's own 8-bit code page.
    texte.clear();
    texte.reserve(octets.size());
    for (char c : octets) {
        const char16_t u = Cp1252VersUnicode(static_cast<unsigned char>(c));
        if (u < 0x80 || u >= 0xA0) texte.append(QChar(u));
    }
    return texte;
}

void TRichEdit::ChargerOctets(const QByteArray& octets, bool texteSeul, QTextDocument& document) {
    document.clear();
    QTextCursor curseur(&document);
    if (!texteSeul && LecteurRtf::Lire(octets, curseur)) {
        return;
    }
    const std::optional<QString> texte = TexteBrut(octets);
    if (!texte) {
        throw EOutOfResources(Messages::ChargementFlux);
    }
    curseur.insertText(*texte);
}

void TRichEdit::LoadFromFile(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        throw EFOpenError(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin).toStdString());
    }
    const QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError) {
        throw EOutOfResources(Messages::ChargementFlux);
    }
    QTextDocument* doc = document();
    const bool annulation = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    try {
        ChargerOctets(octets, PlainText, *doc);
    } catch (...) {
        doc->clear();
        doc->setUndoRedoEnabled(annulation);
        throw;
    }
    doc->setUndoRedoEnabled(annulation);
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

int TRichEdit::DessinerPages(const QTextDocument& source, QPainter& peintre, QPaintDevice* appareil,
                             const QRect& page, const std::function<void()>& nouvellePage) {
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->setDefaultFont(source.defaultFont());
    // Fonts in points, spacing and tab stops follow the device through the
    // layout; the paragraphs' side margins and first-line indents stay in
    // screen pixels there, so they are brought to the device's resolution here.
    const qreal echelle = appareil->logicalDpiX() / 96.0;
    for (QTextBlock bloc = doc->begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextBlockFormat f = bloc.blockFormat();
        f.setLeftMargin(f.leftMargin() * echelle);
        f.setRightMargin(f.rightMargin() * echelle);
        f.setTextIndent(f.textIndent() * echelle);
        QTextCursor(bloc).setBlockFormat(f);
    }
    doc->documentLayout()->setPaintDevice(appareil);
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(page.width(), page.height()));
    const int pages = doc->pageCount();
    QAbstractTextDocumentLayout::PaintContext contexte;
    contexte.palette.setColor(QPalette::Text, Qt::black);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) nouvellePage();
        const QRectF zone(0, static_cast<qreal>(i) * page.height(), page.width(), page.height());
        peintre.save();
        peintre.translate(page.left(), page.top() - zone.top());
        peintre.setClipRect(zone);
        // The painter's clip keeps each page to its own lines; the layout's
        // clip, a little narrower, spares drawing the paragraphs that only
        // touch the page's edge.
        contexte.clip = zone.adjusted(0, 0.5, 0, -0.5);
        doc->documentLayout()->draw(&peintre, contexte);
        peintre.restore();
    }
    return pages;
}

void TRichEdit::Print(const QString& titre, const QRect& page) {
    TPrinter* imprimante = Printer();
    imprimante->Title = titre;
    imprimante->BeginDoc();
    try {
        DessinerPages(*document(), *imprimante->Canvas().Painter(), &imprimante->QtPrinter(), page,
                      [imprimante] { imprimante->NewPage(); });
    } catch (...) {
        imprimante->Abort();
        throw;
    }
    imprimante->EndDoc();
}
