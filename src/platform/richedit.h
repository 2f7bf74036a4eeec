#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <optional>

class QPaintDevice;
class QPainter;
class QTextDocument;

// The rich-text control: an editable text that loads a rich-text or a
// plain-text file and prints itself page by page into a rectangle.
class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* parent = nullptr);

    void Clear();
    // Off: the next load reads rich text first; on: plain text only.
    bool PlainText = false;

    // Replaces the text by the file's. EFOpenError "Impossible d'ouvrir le
    // fichier %s" when it cannot be opened; EOutOfResources "Erreur au
    // chargement du flux" when it is neither rich text nor plain text.
    void LoadFromFile(const QString& chemin);

    // Sets the printer's job title (it stays), prints the whole text in one
    // job, laid out into the rectangle (printer pixels) on each page.
    void Print(const QString& titre, const QRect& page);

    // The content of a file as the load reads it, into the document (emptied first).
    static void ChargerOctets(const QByteArray& octets, bool texteSeul, QTextDocument& document);
    // The bytes as plain text: UTF-8 when valid, Windows-1252 otherwise;
    // nothing when they hold control bytes that no text file holds (NUL...).
    static std::optional<QString> TexteBrut(const QByteArray& octets);
    // Lays the document out on pages of the rectangle's size at the device's
    // resolution and draws each page into the rectangle; nouvellePage is
    // called between two pages. Returns the number of pages.
    static int DessinerPages(const QTextDocument& source, QPainter& peintre, QPaintDevice* appareil,
                             const QRect& page, const std::function<void()>& nouvellePage);
};
