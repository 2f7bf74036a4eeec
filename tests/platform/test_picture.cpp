/*
 * Checks JPEG loading and display from end to end: the choice by file extension, header errors,
 * delayed decoding, damaged data and the placement of a picture in the image control. Most test
 * data is made on the spot by encoding small coloured images with libjpeg, then used as is, cut or
 * altered. A load reads the header, which gives size and format; the pixels are decoded at the
 * first drawing or request for the bitmap, and Decoded() tells the two states apart. Because JPEG
 * is lossy, decoded colours are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/exceptions.h"
#include "platform/picture.h"

namespace {

// A picture whose top half is one colour and bottom half another, so that
// decoding errors or a wrong orientation show.
QImage DeuxBandes(int largeur, int hauteur, QColor haut, QColor bas) {
    QImage image(largeur, hauteur, QImage::Format_RGB888);
    for (int y = 0; y < hauteur; ++y) {
        for (int x = 0; x < largeur; ++x) image.setPixelColor(x, y, y < hauteur / 2 ? haut : bas);
    }
    return image;
}

// Encodes with libjpeg's compressor; grey pictures keep only the luminance.
QByteArray EncoderJpeg(const QImage& source, bool gris = false, bool progressif = false) {
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr erreurs;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so a failed encoding stops
    // the whole test program.
    cinfo.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&cinfo);
    // Starting from a null pointer, jpeg_mem_dest lets the library allocate and enlarge the
    // buffer; the caller owns the result and must release it with free.
    unsigned char* sortie = nullptr;
    unsigned long taille = 0;
    jpeg_mem_dest(&cinfo, &sortie, &taille);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = gris ? 1 : 3;
    cinfo.in_color_space = gris ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space to choose the file's colour space, so the input
    // fields come first. Quality and progression come after, because the defaults would overwrite
    // them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressif) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> ligne(static_cast<std::size_t>(image.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar* rgb = image.constScanLine(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            if (gris) {
                // qGray weighs the channels as (11 r + 16 g + 5 b) / 32; ImageValide computes its
                // expected grey with the same function.
                ligne[x] = static_cast<JSAMPLE>(qGray(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]));
            } else {
                for (int c = 0; c < 3; ++c) ligne[3 * x + c] = rgb[3 * x + c];
            }
        }
        JSAMPROW rangee = ligne.data();
        jpeg_write_scanlines(&cinfo, &rangee, 1);
    }
    // Finishing flushes the end of the data and settles sortie and taille, so the copy has to wait
    // for it, and free has to wait for the copy.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray octets(reinterpret_cast<const char*>(sortie), static_cast<qsizetype>(taille));
    std::free(sortie);
    return octets;
}

QByteArray Octets(std::initializer_list<int> valeurs) {
    QByteArray b;
    for (int v : valeurs) b.append(static_cast<char>(v));
    return b;
}

void EcrireFichier(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    // ASSERT leaves this helper, not the calling test, which goes on after the failure is
    // recorded. The file is flushed and closed when f is destroyed on return.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// Each colour channel within the small error of a quality-95 encoding.
void AttendreCouleur(QColor vue, QColor attendue, const std::string& ou) {
    EXPECT_NEAR(vue.red(), attendue.red(), 10) << ou;
    EXPECT_NEAR(vue.green(), attendue.green(), 10) << ou;
    EXPECT_NEAR(vue.blue(), attendue.blue(), 10) << ou;
}

std::string Message(const std::exception& e) { return e.what(); }

// Tests run in a scratch directory, as the program looks files up from there.
class PictureDossier : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        // The old directory is saved before the change. TearDown goes back to it before dossier_
        // is destroyed, so the directory being removed is no longer the current one.
        ancien_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dossier_.path()));
    }
    void TearDown() override { QDir::setCurrent(ancien_); }

    QTemporaryDir dossier_;
    QString ancien_;
};

}  // namespace

// ---- picture class chosen by extension ----

struct CasExtension {
    const char* nom;
    const char* chemin;
    bool connue;             // registered: the load then fails on the missing file
    const char* message;
};

void PrintTo(const CasExtension& cas, std::ostream* os) { *os << cas.nom; }

// PictureDossier already derives from Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExtensionFichier : public PictureDossier, public ::testing::WithParamInterface<CasExtension> {};

TEST_P(ExtensionFichier, RefusOuOuverture) {
    const CasExtension& c = GetParam();
    TPicture image;
    // The exception type tells how far the load got: EInvalidGraphic means the extension was
    // refused, EFOpenError that it was accepted and the file could not be opened. EJPEG would mean
    // that data had been read, which no case here allows.
    try {
        image.LoadFromFile(QString::fromUtf8(c.chemin));
        FAIL() << "aucune erreur";
    } catch (const EJPEG& e) {
        FAIL() << "erreur JPEG inattendue " << e.what();
    } catch (const EInvalidGraphic& e) {
        EXPECT_FALSE(c.connue);
        EXPECT_EQ(Message(e), c.message);
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(c.connue);
        EXPECT_EQ(Message(e), c.message);
    }
    EXPECT_EQ(image.Graphic(), nullptr);
}

// The extension is what follows the last dot of the file name: image.jpg.gz gives .gz, and the dot
// in dossier.jpg/image does not count since it belongs to the directory. Case is ignored for the
// lookup yet kept in the message, as .PNG shows.
INSTANTIATE_TEST_SUITE_P(
    Picture, ExtensionFichier,
    ::testing::Values(
        CasExtension{"bmp", "méthode/méthostable.bmp", false, "Extension de fichier graphique inconnue (.bmp)"},
        CasExtension{"majusculesGardees", "image.PNG", false, "Extension de fichier graphique inconnue (.PNG)"},
        CasExtension{"sansExtension", "méthode/méthostable", false, "Extension de fichier graphique inconnue (.)"},
        CasExtension{"pointDansLeDossier", "dossier.jpg/image", false, "Extension de fichier graphique inconnue (.)"},
        CasExtension{"derniereExtension", "image.jpg.gz", false, "Extension de fichier graphique inconnue (.gz)"},
        CasExtension{"jpg", "méthode/méthoinstable.jpg", true, "Impossible d'ouvrir le fichier méthode/méthoinstable.jpg"},
        CasExtension{"jpegMajuscules", "IMAGE.JPEG", true, "Impossible d'ouvrir le fichier IMAGE.JPEG"},
        CasExtension{"jpgMixte", "image.JpG", true, "Impossible d'ouvrir le fichier image.JpG"}),
    [](const ::testing::TestParamInfo<CasExtension>& i) { return std::string(i.param.nom); });

TEST(Picture, DescriptionsEnregistrees) {
    // The key is the extension without its dot, matched whole and without regard to case; the
    // prefix jp is therefore as unknown as bmp, and both give an empty text.
    EXPECT_EQ(TPicture::DescriptionFormat("jpg"), QString("Fichier image JPEG"));
    EXPECT_EQ(TPicture::DescriptionFormat("JPEG"), QString("Fichier image JPEG"));
    EXPECT_TRUE(TPicture::DescriptionFormat("bmp").isEmpty());
    EXPECT_TRUE(TPicture::DescriptionFormat("").isEmpty());
    EXPECT_TRUE(TPicture::DescriptionFormat("jp").isEmpty());
}

TEST_F(PictureDossier, DossierPorteurDuNomRefuseALOuverture) {
    ASSERT_TRUE(QDir().mkdir("faux.jpg"));
    TPicture image;
    try {
        image.LoadFromFile("faux.jpg");
        FAIL() << "aucune erreur";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Message(e), "Impossible d'ouvrir le fichier faux.jpg");
    }
}

// ---- header errors carry libjpeg's message number ----

struct CasEntete {
    const char* nom;
    QByteArray octets;
    int code;
};

void PrintTo(const CasEntete& cas, std::ostream* os) { *os << cas.nom; }

class EnteteAbimee : public ::testing::TestWithParam<CasEntete> {};

TEST_P(EnteteAbimee, ErreurJpegNumerotee) {
    const CasEntete& c = GetParam();
    TJPEGImage image;
    try {
        image.LoadFromMemory(c.octets);
        FAIL() << "aucune erreur";
    } catch (const EJPEG& e) {
        EXPECT_EQ(Message(e), "Erreur JPEG #" + std::to_string(c.code));
    }
    // After a refused header the object must be empty with zero size, not half filled from fields
    // already read.
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
}

namespace {
QByteArray PremierOctetChange() {
    QByteArray b = EncoderJpeg(DeuxBandes(8, 8, Qt::red, Qt::blue));
    b[0] = 0x00;
    return b;
}
// SOI then a frame header (one component) with the given length and height.
QByteArray Trame(int longueur, int hauteur) {
    // A frame header's length is 8 plus 3 per component, here 11 or 0x0B. The table pairs that
    // right length with a zero height, and the wrong length 0x0C with a height of 16, so that each
    // of the two cases has one fault.
    return Octets({0xFF, 0xD8, 0xFF, 0xC0, 0x00, longueur, 0x08, 0x00, hauteur, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00,
                   0x00});
}
}  // namespace

// The codes are libjpeg's own constants, so the expected numbers follow the library the tests are
// built with. A lone start marker must be reported like a start followed by an end: no image.
INSTANTIATE_TEST_SUITE_P(
    Picture, EnteteAbimee,
    ::testing::Values(CasEntete{"texte", QByteArray("GIF89a, pas du JPEG"), JERR_NO_SOI},
                      CasEntete{"unSeulOctet", Octets({0xFF}), JERR_NO_SOI},
                      CasEntete{"premierOctetChange", PremierOctetChange(), JERR_NO_SOI},
                      CasEntete{"debutSeul", Octets({0xFF, 0xD8}), JERR_NO_IMAGE},
                      CasEntete{"debutEtFin", Octets({0xFF, 0xD8, 0xFF, 0xD9}), JERR_NO_IMAGE},
                      CasEntete{"hauteurNulle", Trame(0x0B, 0x00), JERR_EMPTY_IMAGE},
                      CasEntete{"longueurDeTrameFausse", Trame(0x0C, 0x10), JERR_BAD_LENGTH}),
    [](const ::testing::TestParamInfo<CasEntete>& i) { return std::string(i.param.nom); });

TEST_F(PictureDossier, EnteteAbimeeParLeFichier) {
    EcrireFichier("abime.jpg", QByteArray("BM pas une image JPEG"));
    TPicture image;
    try {
        image.LoadFromFile("abime.jpg");
        FAIL() << "aucune erreur";
    } catch (const EJPEG& e) {
        EXPECT_EQ(Message(e), "Erreur JPEG #" + std::to_string(JERR_NO_SOI));
    }
    EXPECT_EQ(image.Graphic(), nullptr);
}

// ---- valid pictures ----

struct CasValide {
    const char* nom;
    int largeur;
    int hauteur;
    bool gris;
    bool progressif;
};

void PrintTo(const CasValide& cas, std::ostream* os) { *os << cas.nom; }

class ImageValide : public ::testing::TestWithParam<CasValide> {};

TEST_P(ImageValide, EntetePuisDecodageAuPremierDessin) {
    const CasValide& c = GetParam();
    const QColor haut(200, 40, 40), bas(30, 60, 210);
    TJPEGImage image;
    // Size, grey and progressive flags come from the header alone, so they must be right while
    // Decoded() is still false.
    image.LoadFromMemory(EncoderJpeg(DeuxBandes(c.largeur, c.hauteur, haut, bas), c.gris, c.progressif));
    EXPECT_EQ(image.Width(), c.largeur);
    EXPECT_EQ(image.Height(), c.hauteur);
    EXPECT_EQ(image.Grayscale(), c.gris);
    EXPECT_EQ(image.ProgressiveEncoding(), c.progressif);
    EXPECT_FALSE(image.Decoded());

    // Ten extra pixels leave a margin of five around the picture drawn at (5, 5). For 37 x 24 it
    // covers columns 5 to 41 and rows 5 to 28, so (2, 2) and (44, 31) must stay black.
    QImage toile(c.largeur + 10, c.hauteur + 10, QImage::Format_RGB32);
    toile.fill(Qt::black);
    {
        QPainter p(&toile);
        image.Draw(p, 5, 5);
    }
    EXPECT_TRUE(image.Decoded());
    ASSERT_EQ(image.Bitmap().size(), QSize(c.largeur, c.hauteur));
    QColor attenduHaut = c.gris ? QColor(qGray(haut.rgb()), qGray(haut.rgb()), qGray(haut.rgb())) : haut;
    QColor attenduBas = c.gris ? QColor(qGray(bas.rgb()), qGray(bas.rgb()), qGray(bas.rgb())) : bas;
    // Row 1 and the last row but one keep away from the colour change, where compression can mix
    // the bands.
    AttendreCouleur(toile.pixelColor(5 + c.largeur / 2, 5 + 1), attenduHaut, "haut");
    AttendreCouleur(toile.pixelColor(5 + c.largeur / 2, 5 + c.hauteur - 2), attenduBas, "bas");
    EXPECT_EQ(toile.pixelColor(2, 2), QColor(Qt::black)) << "dessin hors de sa place";
    EXPECT_EQ(toile.pixelColor(c.largeur + 7, c.hauteur + 7), QColor(Qt::black)) << "dessin hors de sa place";
}

// 37 columns take 111 bytes in RGB, which QImage pads to 112, so a mix-up between row length and
// stride can show in the colours. A single column, 3 bytes padded to 4, is the extreme of the same
// case.
INSTANTIATE_TEST_SUITE_P(Picture, ImageValide,
                         ::testing::Values(CasValide{"couleur", 37, 24, false, false},
                                           CasValide{"gris", 16, 10, true, false},
                                           CasValide{"progressive", 40, 32, false, true},
                                           CasValide{"uneColonne", 1, 16, false, false}),
                         [](const ::testing::TestParamInfo<CasValide>& i) { return std::string(i.param.nom); });

TEST_F(PictureDossier, FichierValideAvecCheminAccentue) {
    ASSERT_TRUE(QDir().mkdir(QString::fromUtf8("méthode")));
    EcrireFichier(QString::fromUtf8("méthode/méthostable.jpg"), EncoderJpeg(DeuxBandes(48, 30, Qt::red, Qt::blue)));
    TPicture image;
    int changements = 0;
    // The counter shows that a successful load notifies once; Decoded() shows that loading through
    // a file delays decoding as well.
    image.OnChange = [&] { ++changements; };
    image.LoadFromFile(QString::fromUtf8("méthode/méthostable.jpg"));
    ASSERT_NE(image.Graphic(), nullptr);
    EXPECT_EQ(image.Width(), 48);
    EXPECT_EQ(image.Height(), 30);
    EXPECT_EQ(changements, 1);
    EXPECT_FALSE(image.Graphic()->Decoded());
}

TEST_F(PictureDossier, FichierVideChargeSansErreur) {
    EcrireFichier("vide.jpg", QByteArray());
    EcrireFichier("bon.jpg", EncoderJpeg(DeuxBandes(20, 12, Qt::red, Qt::blue)));
    TPicture image;
    // Loading a good picture first proves that the empty file replaces it; with a new TPicture the
    // zero sizes would say less. An empty file is thus a success that leaves an empty graphic,
    // unlike a damaged header, which throws.
    image.LoadFromFile("bon.jpg");
    ASSERT_NO_THROW(image.LoadFromFile("vide.jpg"));
    ASSERT_NE(image.Graphic(), nullptr);
    EXPECT_TRUE(image.Graphic()->Empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    QImage toile(10, 10, QImage::Format_RGB32);
    toile.fill(Qt::black);
    QPainter p(&toile);
    image.Graphic()->Draw(p, 0, 0);
    p.end();
    EXPECT_EQ(toile.pixelColor(5, 5), QColor(Qt::black));
}

// ---- a failed load keeps the previous picture ----

struct CasEchec {
    const char* nom;
    const char* fichier;  // written in the scratch directory unless null content
    const char* contenu;  // null: the file does not exist
};

void PrintTo(const CasEchec& cas, std::ostream* os) { *os << cas.nom; }

class EchecGardeImage : public PictureDossier, public ::testing::WithParamInterface<CasEchec> {};

TEST_P(EchecGardeImage, ImagePrecedenteEnPlace) {
    const CasEchec& c = GetParam();
    EcrireFichier("avant.jpg", EncoderJpeg(DeuxBandes(30, 18, Qt::red, Qt::blue)));
    if (c.contenu != nullptr) EcrireFichier(c.fichier, QByteArray(c.contenu));
    TPicture image;
    int changements = 0;
    image.OnChange = [&] { ++changements; };
    image.LoadFromFile("avant.jpg");
    // The address lets the test prove that the very same object survives, not an equal copy.
    // Catching Exception covers the three failures: missing file, unknown extension and bad
    // header. The single notification comes from avant.jpg, and the failed load must add none.
    const TJPEGImage* avant = image.Graphic();
    EXPECT_THROW(image.LoadFromFile(c.fichier), Exception);
    EXPECT_EQ(image.Graphic(), avant);
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 18);
    EXPECT_EQ(changements, 1);
}

INSTANTIATE_TEST_SUITE_P(Picture, EchecGardeImage,
                         ::testing::Values(CasEchec{"fichierAbsent", "absent.jpg", nullptr},
                                           CasEchec{"extensionInconnue", "image.gif", "GIF89a"},
                                           CasEchec{"enteteAbimee", "abime.jpeg", "pas du JPEG"}),
                         [](const ::testing::TestParamInfo<CasEchec>& i) { return std::string(i.param.nom); });

// ---- data damaged beyond the header ----

TEST(Picture, DonneesTronqueesChargeesEtDessineesEnPartie) {
    // Flat red top half, fine checks below: nearly all the scan's bytes encode
    // the bottom half, so cutting the scan in its middle leaves the top whole.
    const QColor rouge(220, 30, 30);
    QImage source(64, 128, QImage::Format_RGB888);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            source.setPixelColor(x, y, y < 64 ? rouge : (((x ^ y) & 1) ? QColor(Qt::white) : QColor(Qt::black)));
        }
    }
    const QByteArray complet = EncoderJpeg(source);
    const int sos = static_cast<int>(complet.indexOf(QByteArray("\xFF\xDA", 2)));
    ASSERT_GT(sos, 0);
    // The length field is two bytes, high byte first, and counts itself but not the two-byte
    // marker, hence the added 2. With three colour components it holds 12, so debutScan is sos +
    // 14.
    const int longueurSos = 2 + ((static_cast<uchar>(complet[sos + 2]) << 8) | static_cast<uchar>(complet[sos + 3]));
    const int debutScan = sos + longueurSos;
    struct Coupe {
        int taille;
        bool hautEntier;
    };
    // Three cuts: before the first byte of the scan, where size alone is checked; halfway through
    // it; and just short of the two-byte end marker. Asking for Bitmap() forces the decoding that
    // meets the cut.
    for (Coupe coupe : {Coupe{debutScan, false}, Coupe{(debutScan + static_cast<int>(complet.size())) / 2, true},
                        Coupe{static_cast<int>(complet.size()) - 2, true}}) {
        SCOPED_TRACE(coupe.taille);
        TJPEGImage image;
        ASSERT_NO_THROW(image.LoadFromMemory(complet.left(coupe.taille)));
        EXPECT_EQ(image.Width(), 64);
        EXPECT_EQ(image.Height(), 128);
        const QImage& pixels = image.Bitmap();
        ASSERT_EQ(pixels.size(), QSize(64, 128));
        if (coupe.hautEntier) {
            AttendreCouleur(pixels.pixelColor(1, 1), rouge, "haut");
            AttendreCouleur(pixels.pixelColor(62, 50), rouge, "haut");
        }
    }
}

TEST(Picture, DonneesRemplaceesParDuBruitSansErreur) {
    QByteArray octets = EncoderJpeg(DeuxBandes(64, 64, Qt::red, Qt::blue), false, true);
    const int sos = static_cast<int>(octets.indexOf(QByteArray("\xFF\xDA", 2)));
    ASSERT_GT(sos, 0);
    // A fixed seed gives the same noise on each run. The unsigned product wraps by definition, and
    // bits 16 to 23 are taken because the low bits of such a generator repeat quickly.
    unsigned graine = 12345;
    // Starting 30 bytes after the marker keeps the first scan's header, and stopping 2 short keeps
    // the end marker. Everything between is noise, including the headers of the later progressive
    // scans.
    for (int i = sos + 30; i < octets.size() - 2; ++i) {
        graine = graine * 1103515245u + 12345u;
        octets[i] = static_cast<char>(graine >> 16);
    }
    TJPEGImage image;
    ASSERT_NO_THROW(image.LoadFromMemory(octets));
    EXPECT_EQ(image.Bitmap().size(), QSize(64, 64));
    EXPECT_TRUE(image.Decoded());
}

// ---- the image control ----

struct CasPlacement {
    const char* nom;
    bool centre;
    int largeurControle;
    int largeurImage;
    int x;
};

void PrintTo(const CasPlacement& cas, std::ostream* os) { *os << cas.nom; }

class PlacementImage : public ::testing::TestWithParam<CasPlacement> {};

TEST_P(PlacementImage, OrigineHorizontale) {
    const CasPlacement& c = GetParam();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath("i.jpg");
    EcrireFichier(chemin, EncoderJpeg(DeuxBandes(c.largeurImage, 20, Qt::red, Qt::blue)));
    TImage controle;
    controle.SetAutoSize(true);
    controle.SetCenter(c.centre);
    controle.Picture().LoadFromFile(chemin);
    controle.resize(c.largeurControle, controle.Height());
    EXPECT_EQ(controle.OrigineImage(c.largeurControle), QPoint(c.x, 0));
}

// Centred, the origin is (control width - picture width) / 2, truncated: (101 - 50) / 2 = 25, and
// (100 - 150) / 2 = -25, negative so that both sides lose 25 pixels. Without centring it stays 0.
INSTANTIATE_TEST_SUITE_P(Picture, PlacementImage,
                         ::testing::Values(CasPlacement{"centreePlusEtroite", true, 480, 100, 190},
                                           CasPlacement{"centreeImpaire", true, 101, 50, 25},
                                           CasPlacement{"centreePlusLarge", true, 100, 150, -25},
                                           CasPlacement{"centreeMemeLargeur", true, 64, 64, 0},
                                           CasPlacement{"aGauche", false, 480, 100, 0}),
                         [](const ::testing::TestParamInfo<CasPlacement>& i) { return std::string(i.param.nom); });

TEST(Picture, ControleAutoSizePrendLaHauteurEtCoupeLesBords) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Left half red, right half blue: a centred cut keeps both colours.
    QImage source(200, 40, QImage::Format_RGB888);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) source.setPixelColor(x, y, x < 100 ? QColor(Qt::red) : QColor(Qt::blue));
    }
    EcrireFichier(dossier.filePath("large.jpg"), EncoderJpeg(source));
    EcrireFichier(dossier.filePath("petite.jpg"), EncoderJpeg(DeuxBandes(16, 12, Qt::red, Qt::blue)));

    TImage controle;
    controle.SetAutoSize(true);
    controle.SetCenter(true);
    EXPECT_EQ(controle.Height(), 0);
    controle.Picture().LoadFromFile(dossier.filePath("large.jpg"));
    EXPECT_EQ(controle.Height(), 40);
    // With 100 pixels for a 200-pixel picture the origin is -50, and columns 50 to 149 show.
    // Column 10 of the view is source column 60, red, and column 90 is 140, blue; aligned left,
    // both would be red.
    controle.resize(100, controle.Height());
    EXPECT_FALSE(controle.Picture().Graphic()->Decoded());
    // grab() paints the control off screen, and this first painting is what decodes the picture.
    QImage vue = controle.grab().toImage();
    EXPECT_TRUE(controle.Picture().Graphic()->Decoded());
    ASSERT_EQ(vue.size(), QSize(100, 40));
    AttendreCouleur(vue.pixelColor(10, 20), Qt::red, "bord gauche");
    AttendreCouleur(vue.pixelColor(90, 20), Qt::blue, "bord droit");

    controle.Picture().LoadFromFile(dossier.filePath("petite.jpg"));
    EXPECT_EQ(controle.Height(), 12);
}
