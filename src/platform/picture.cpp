/*
 * Reads JPEG pictures with libjpeg and draws them in a widget that can centre them or take their
 * height. Loading reads the header only: LireEntete gives the size, and the compressed bytes are
 * kept. The pixels are decoded when Bitmap is first called, then cached. Both passes use the same
 * in-memory source and error handling, but a header error is thrown to the caller, whereas a
 * decoding error leaves the missing rows white. After a successful file load, OnChange lets TImage
 * update its height, its layout and its display.
 */
#include "platform/picture.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPaintEvent>
#include <QPainter>
#include <QSizePolicy>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "core/exceptions.h"
#include "platform/garde.h"

// Everything that calls libjpeg lives in the plain functions below: libjpeg
// reports a fatal error by calling error_exit, which must not return, and a C++
// exception cannot safely cross its C frames. So error_exit jumps back to the
// setjmp of the function that started the call, that function destroys the
// decompressor and returns the message number, and the C++ side throws.
namespace {

// Must hold at least two bytes, as RemplirTampon writes an end marker into the buffer.
constexpr std::size_t TailleTampon = 4096;
// libjpeg has no backing store here: a picture that would need more working
// memory than this fails cleanly instead of exhausting the machine.
constexpr long MemoireDecodeur = 256L * 1024 * 1024;

// pub must stay the first member: libjpeg knows only its address, and SortieErreur casts that back
// to the whole structure to reach retour.
struct GestionnaireErreurs {
    jpeg_error_mgr pub;
    std::jmp_buf retour;
};

extern "C" void SortieErreur(j_common_ptr cinfo) {
    auto* g = reinterpret_cast<GestionnaireErreurs*>(cinfo->err);
    std::longjmp(g->retour, 1);
}

// Warnings (premature end, stray bytes) are not shown: the picture draws what it can.
extern "C" void MessageMuet(j_common_ptr, int) {}
// Replaces libjpeg's default, which prints the message to stderr.
extern "C" void SortieMuette(j_common_ptr) {}

// A source that reads from an in-memory stream, a buffer at a time.
struct FluxMemoire {
    const JOCTET* octets;
    std::size_t taille;
    std::size_t position;
};

// pub comes first here too, for the casts from cinfo->src. The structure and tampon live in
// libjpeg's memory pool, while flux belongs to the function that started the call and must last as
// long as the decompressor.
struct SourceFlux {
    jpeg_source_mgr pub;
    FluxMemoire* flux;
    JOCTET* tampon;
    boolean debutFichier;
};

extern "C" void InitSource(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<SourceFlux*>(cinfo->src);
    src->debutFichier = TRUE;
}

// Copies the next piece of the stream, so 10000 bytes arrive as 4096, 4096 and 1808. It returns
// TRUE even when the data has run out, because FALSE would ask libjpeg to suspend until more input
// comes.
extern "C" boolean RemplirTampon(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<SourceFlux*>(cinfo->src);
    FluxMemoire* flux = src->flux;
    std::size_t n = flux->taille - flux->position;
    if (n > TailleTampon) n = TailleTampon;
    if (n == 0) {
        // Only a stream without a single byte is an error. ERREXIT leaves through SortieErreur and
        // does not come back here.
        if (src->debutFichier) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file ends as if its end marker were there.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->tampon[0] = 0xFF;
        src->tampon[1] = JPEG_EOI;
        n = 2;
    } else {
        std::memcpy(src->tampon, flux->octets + flux->position, n);
        flux->position += n;
    }
    src->pub.next_input_byte = src->tampon;
    src->pub.bytes_in_buffer = n;
    src->debutFichier = FALSE;
    return TRUE;
}

// Drops whole buffers until the rest lies within the current one. With 1000 bytes left and 5000 to
// skip, 4000 remain after a refill of 4096, and 96 stay to be read. Past the end each refill still
// brings two bytes, so the loop finishes.
extern "C" void SauterDonnees(j_decompress_ptr cinfo, long nombre) {
    if (nombre <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    auto reste = static_cast<std::size_t>(nombre);
    while (reste > src->bytes_in_buffer) {
        reste -= src->bytes_in_buffer;
        (void)(*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += reste;
    src->bytes_in_buffer -= reste;
}

extern "C" void TerminerSource(j_decompress_ptr) {}

// Both blocks come from the permanent pool, which jpeg_destroy_decompress frees, so nothing is
// released by hand, even after an error. The pool exists only once jpeg_create_decompress has run.
void InstallerSource(j_decompress_ptr cinfo, FluxMemoire* flux) {
    auto* src = static_cast<SourceFlux*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceFlux)));
    src->tampon = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, TailleTampon));
    src->flux = flux;
    src->debutFichier = TRUE;
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = RemplirTampon;
    src->pub.skip_input_data = SauterDonnees;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TerminerSource;
    // An empty buffer makes libjpeg call RemplirTampon at its first read.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}

void PreparerErreurs(jpeg_decompress_struct* cinfo, GestionnaireErreurs* erreurs) {
    cinfo->err = jpeg_std_error(&erreurs->pub);
    erreurs->pub.error_exit = SortieErreur;
    erreurs->pub.emit_message = MessageMuet;
    erreurs->pub.output_message = SortieMuette;
}

struct Entete {
    int largeur;
    int hauteur;
    bool gris;
    bool progressif;
};

// 0 when the header was read, otherwise libjpeg's message number.
int LireEntete(const JOCTET* octets, std::size_t taille, Entete* entete) {
    jpeg_decompress_struct cinfo;
    GestionnaireErreurs erreurs;
    FluxMemoire flux{octets, taille, 0};
    // The error manager and the setjmp below must both be ready before jpeg_create_decompress,
    // which can itself report an error.
    PreparerErreurs(&cinfo, &erreurs);
    if (setjmp(erreurs.retour)) {
        int code = erreurs.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code;
    }
    jpeg_create_decompress(&cinfo);
    InstallerSource(&cinfo, &flux);
    jpeg_read_header(&cinfo, TRUE);
    // Works out the output size without starting the decoding. No scaling is asked for, so this is
    // the full size of the picture.
    jpeg_calc_output_dimensions(&cinfo);
    entete->largeur = static_cast<int>(cinfo.output_width);
    entete->hauteur = static_cast<int>(cinfo.output_height);
    entete->gris = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    entete->progressif = cinfo.progressive_mode != 0;
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// pasLigne can be larger than three times largeur, because QImage aligns its rows to four bytes: 5
// pixels need 15 bytes but the row takes 16.
struct Sortie {
    unsigned char* pixels;  // RGB, three bytes a pixel
    std::ptrdiff_t pasLigne;
    int largeur;
    int hauteur;
};

void VersRgb(const JSAMPLE* ligne, int composantes, bool adobe, int largeur, unsigned char* rgb) {
    for (int x = 0; x < largeur; ++x, rgb += 3) {
        const JSAMPLE* p = ligne + static_cast<std::ptrdiff_t>(x) * composantes;
        if (composantes == 3) {
            rgb[0] = p[0];
            rgb[1] = p[1];
            rgb[2] = p[2];
        } else if (composantes == 4) {
            // Files with the Adobe marker store CMYK inverted.
            int c = adobe ? p[0] : 255 - p[0];
            int m = adobe ? p[1] : 255 - p[1];
            int j = adobe ? p[2] : 255 - p[2];
            int k = adobe ? p[3] : 255 - p[3];
            // Here 255 means no ink, so each colour is dimmed by the black channel: c = 200 and k
            // = 128 give 200 * 128 / 255 = 100. Without the Adobe marker, stored values of 55 and
            // 127 lead to the same result.
            rgb[0] = static_cast<unsigned char>(c * k / 255);
            rgb[1] = static_cast<unsigned char>(m * k / 255);
            rgb[2] = static_cast<unsigned char>(j * k / 255);
        } else {
            rgb[0] = rgb[1] = rgb[2] = p[0];
        }
    }
}

// Decodes into the caller's white image as far as the data allows.
void Decoder(const JOCTET* octets, std::size_t taille, Sortie* sortie) {
    jpeg_decompress_struct cinfo;
    GestionnaireErreurs erreurs;
    FluxMemoire flux{octets, taille, 0};
    PreparerErreurs(&cinfo, &erreurs);
    // Rows converted before the error stay in the image, so the caller gets a partial picture and
    // no error code.
    if (setjmp(erreurs.retour)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    // Goes after jpeg_create_decompress, which sets up cinfo.mem, and before
    // jpeg_start_decompress, which allocates the working buffers.
    cinfo.mem->max_memory_to_use = MemoireDecodeur;
    InstallerSource(&cinfo, &flux);
    jpeg_read_header(&cinfo, TRUE);
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo.out_color_space = JCS_CMYK; break;
    case JCS_RGB:
    case JCS_YCbCr: cinfo.out_color_space = JCS_RGB; break;
    default: break;  // unknown components: the first one is shown as grey
    }
    jpeg_start_decompress(&cinfo);
    // The image was allocated from the size found at loading. Rows are written only if this second
    // reading agrees, otherwise they could run past its end.
    if (static_cast<int>(cinfo.output_width) == sortie->largeur &&
        static_cast<int>(cinfo.output_height) == sortie->hauteur) {
        int composantes = cinfo.output_components;
        bool adobe = cinfo.saw_Adobe_marker != 0;
        JSAMPARRAY ligne = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                      cinfo.output_width * static_cast<JDIMENSION>(composantes), 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the
            // next row.
            JDIMENSION y = cinfo.output_scanline;
            if (jpeg_read_scanlines(&cinfo, ligne, 1) != 1) break;
            VersRgb(ligne[0], composantes, adobe, sortie->largeur, sortie->pixels + sortie->pasLigne * y);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
}

struct FormatEnregistre {
    const char* extension;
    const char* description;
};

constexpr FormatEnregistre Formats[] = {
    {"jpg", "Fichier image JPEG"},
    {"jpeg", "Fichier image JPEG"},
};

}  // namespace

void TJPEGImage::LoadFromStream(QIODevice& flux) { LoadFromMemory(flux.readAll()); }

// The header is checked before any member changes, so bad data throws and leaves the former
// picture whole. Empty data is accepted and gives a picture of size 0 by 0. The cached image is
// dropped, and the next call to Bitmap decodes the new bytes.
void TJPEGImage::LoadFromMemory(const QByteArray& donnees) {
    Entete entete{0, 0, false, false};
    if (!donnees.isEmpty()) {
        int code = LireEntete(reinterpret_cast<const JOCTET*>(donnees.constData()),
                              static_cast<std::size_t>(donnees.size()), &entete);
        if (code != 0) throw EJPEG("Erreur JPEG #" + std::to_string(code));
    }
    donnees_ = donnees;
    largeur_ = entete.largeur;
    hauteur_ = entete.hauteur;
    gris_ = entete.gris;
    progressif_ = entete.progressif;
    image_ = QImage();
    decode_ = false;
}

const QImage& TJPEGImage::Bitmap() const {
    if (decode_) return image_;
    // Set before the checks, so that a picture that cannot be decoded is tried once, not at each
    // repaint; the null image is then the lasting answer.
    decode_ = true;
    if (donnees_.isEmpty() || largeur_ <= 0 || hauteur_ <= 0) return image_;
    // Widened before the product: 50000 by 50000 is 2500000000, too much for a 32-bit int.
    if (static_cast<std::size_t>(largeur_) * static_cast<std::size_t>(hauteur_) > PixelsMaximum) return image_;
    QImage image(largeur_, hauteur_, QImage::Format_RGB888);
    if (image.isNull()) return image_;
    image.fill(Qt::white);
    Sortie sortie{image.bits(), static_cast<std::ptrdiff_t>(image.bytesPerLine()), largeur_, hauteur_};
    Decoder(reinterpret_cast<const JOCTET*>(donnees_.constData()), static_cast<std::size_t>(donnees_.size()),
            &sortie);
    image_ = image;
    return image_;
}

void TJPEGImage::Draw(QPainter& painter, int x, int y) const {
    const QImage& image = Bitmap();
    if (image.isNull()) {
        // The size is known from the header even when there are no pixels, so the picture's place
        // is still painted white.
        if (largeur_ > 0 && hauteur_ > 0) painter.fillRect(x, y, largeur_, hauteur_, Qt::white);
        return;
    }
    painter.drawImage(x, y, image);
}

// Expects the extension without its dot, in either case: "JPG" matches "jpg". The empty string
// returned for an unknown one is what LoadFromFile tests to refuse a file.
QString TPicture::DescriptionFormat(const QString& extension) {
    for (const auto& f : Formats) {
        if (extension.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(f.description);
        }
    }
    return {};
}

void TPicture::LoadFromFile(const QString& chemin) {
    const QString extension = QFileInfo(chemin).suffix();
    if (DescriptionFormat(extension).isEmpty()) {
        throw EInvalidGraphic(("Extension de fichier graphique inconnue (." + extension + ")").toStdString());
    }
    QFile fichier(chemin);
    if (QFileInfo(chemin).isDir() || !fichier.open(QIODevice::ReadOnly)) {
        throw EFOpenError(("Impossible d'ouvrir le fichier " + chemin).toStdString());
    }
    // Loaded into a separate object first: if the data is refused, the exception leaves graphic_
    // as it was and OnChange is not called.
    auto nouvelle = std::make_shared<TJPEGImage>();
    nouvelle->LoadFromStream(fichier);
    graphic_ = std::move(nouvelle);
    if (OnChange) OnChange();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The layout may give the widget a width regardless of the picture's, while the height is held
    // to the size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    picture_.OnChange = [this] { ImageChangee(); };
}

void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    ImageChangee();
}

void TImage::SetCenter(bool v) {
    center_ = v;
    update();
}

QPoint TImage::OrigineImage(int largeurControle) const {
    if (!center_) return {0, 0};
    // A picture larger than the widget gets a negative origin and shows its middle: 500 pixels in
    // a width of 300 start at -100.
    return {(largeurControle - picture_.Width()) / 2, (height() - picture_.Height()) / 2};
}

void TImage::draw(QPainter& painter, const QRect& zone) const {
    const TJPEGImage* image = picture_.Graphic();
    if (image == nullptr || image->Empty()) return;
    QPoint origine = OrigineImage(zone.width()) + zone.topLeft();
    painter.save();
    // Keeps a picture larger than the zone from painting outside it; restore then gives the caller
    // its own clipping back.
    painter.setClipRect(zone);
    image->Draw(painter, origine.x(), origine.y());
    painter.restore();
}

QSize TImage::sizeHint() const { return {picture_.Width(), picture_.Height()}; }

void TImage::paintEvent(QPaintEvent*) {
    Garder([&] {
        QPainter painter(this);
        draw(painter, rect());
    });
}

void TImage::ImageChangee() {
    // The height is fixed first, then the layout is told that the size hint changed, which matters
    // even without automatic sizing.
    if (autoSize_) setFixedHeight(picture_.Height());
    updateGeometry();
    update();
}
