// Arbitrary bytes through the rich-text control's load: the RTF reader, then
// the plain-text fallback.
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/exceptions.h"
#include "platform/richedit.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text documents need an application; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    for (bool texteSeul : {false, true}) {
        QTextDocument document;
        try {
            TRichEdit::ChargerOctets(octets, texteSeul, document);
        } catch (const EOutOfResources&) {
            // Neither rich text nor plain text: the document must stay empty.
            if (!document.isEmpty()) __builtin_trap();
            continue;
        }
    }
    return 0;
}
