// Arbitrary bytes through the JPEG picture: header reading, then the full
// decoding of whatever header was accepted.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "core/exceptions.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    TJPEGImage image;
    try {
        image.LoadFromMemory(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
    } catch (const EJPEG&) {
        return 0;
    }
    const QImage& pixels = image.Bitmap();
    if (!pixels.isNull() && (pixels.width() != image.Width() || pixels.height() != image.Height())) __builtin_trap();
    return 0;
}
