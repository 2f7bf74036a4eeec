/*
 * Exercises the viewer window that shows a JPEG picture for each of two kinds of system: its
 * placement, menu commands, drawing, scrolling and behaviour when a picture cannot be loaded. The
 * fixture works on copies in a temporary current directory, so tests may overwrite or delete the
 * pictures. A typical test opens the window, clicks a command on its menu bar, then inspects the
 * caption, the image, grabbed pixels and the journal of error boxes. Opening has to come before
 * clicking, because the click needs a menu bar that is laid out. The last test opens the viewer
 * from the main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "core/exceptions.h"
#include "forms/Ukorvanel.h"
#include "forms/Umethregpas.h"
#include "platform/application.h"
#include "support/boites.h"

namespace {

// Relative paths, resolved against the scratch directory that SetUp makes current. They also
// appear word for word in the expected error messages.
const QString Stable = QStringLiteral("méthode/méthostable.jpg");
const QString Instable = QStringLiteral("méthode/méthoinstable.jpg");

// The picture's size as Qt's own JPEG reader sees it, independent of ours.
QSize TailleSelonQt(const QString& chemin) { return QImageReader(chemin).size(); }

// The source tree: from the environment when ctest gives it, otherwise from
// where this file was compiled.
QString DossierSource() {
    // Takes precedence over the fallback, which climbs two levels from the folder of this source
    // file. A relative __FILE__ would be resolved against the current directory, so SetUp calls
    // this before it changes directory.
    const QString source = qEnvironmentVariable("ASSERV_SOURCE_DIR");
    if (!source.isEmpty()) return source;
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
}

// Each test runs in a scratch current directory holding a copy of the
// program's "méthode" folder, and drives a fresh viewer created as at start-up.
class MethodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared by all tests, so boxes left by an earlier one would spoil the
        // counts.
        JournalBoites::Instance().Vider();
        ASSERT_TRUE(dossier_.isValid());
        // Remembered before the change, for TearDown to return to.
        ancienDossier_ = QDir::currentPath();
        const QDir donnees(DossierSource() + QStringLiteral("/data/méthode"));
        ASSERT_TRUE(QDir(dossier_.path()).mkdir(QStringLiteral("méthode")));
        for (const QString& nom : {QStringLiteral("méthostable.jpg"), QStringLiteral("méthoinstable.jpg")}) {
            ASSERT_TRUE(QFile::copy(donnees.filePath(nom), dossier_.filePath(QStringLiteral("méthode/") + nom)))
                << donnees.filePath(nom).toStdString();
        }
        // Done after the copies, as the source path may depend on the former directory.
        ASSERT_TRUE(QDir::setCurrent(dossier_.path()));
        // Replaces the real screen, so that the expected positions do not depend on the machine
        // running the tests.
        Screen::ImposerPourTests(QRect(0, 0, 1024, 768));

        // The main window is created once and kept for the following tests, unlike the viewer,
        // which is new for each.
        if (Form1 == nullptr) {
            Form1 = new TForm1;
            Form1->FormCreate();
        }
        // The global Form3 is redirected to this test's viewer, so that the main window's command
        // opens it. TearDown puts the former pointer back.
        ancien_ = Form3;
        fenetre = new TForm3;
        Form3 = fenetre;
        fenetre->FormCreate();
    }

    void TearDown() override {
        // TearDown runs even when a fatal assertion stopped SetUp early, in which case no viewer
        // exists.
        if (fenetre != nullptr) {
            fenetre->hide();
            // Lets events caused by hiding the window be handled while the object still exists.
            QApplication::processEvents();
            delete fenetre;
            Form3 = ancien_;
        }
        if (Form1) Form1->hide();
        Screen::ImposerPourTests(std::nullopt);
        // Leaves the scratch directory before the fixture is destroyed, since the destructor of
        // dossier_ then removes that folder and some systems refuse to remove a current directory.
        QDir::setCurrent(ancienDossier_);
        JournalBoites::Instance().Vider();
    }

    // Waits until the window is really exposed, because geometry and grabbed pixels mean little
    // before that. Returns void because the ASSERT macros leave with a plain return.
    void Ouvrir() {
        fenetre->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
        Application->ProcessMessages();
    }

    // A click on a command of the viewer's menu bar, as the student makes it.
    void Choisir(QAction* commande) {
        QMenuBar* barre = fenetre->MainMenu1;
        // In the bar's own coordinates, as mouseClick expects. It is empty when the bar has not
        // been laid out, which the assertion catches before clicking at a meaningless point.
        const QRect zone = barre->actionGeometry(commande);
        ASSERT_FALSE(zone.isEmpty());
        QTest::mouseClick(barre, Qt::LeftButton, {}, zone.center());
        Application->ProcessMessages();
    }

    // Closing keeps the object alive, so a test can call Ouvrir again on the same viewer and
    // compare its state.
    void Fermer() {
        fenetre->Close();
        Application->ProcessMessages();
    }

    std::vector<QString> Erreurs() const { return JournalBoites::Instance().Textes(TypeBoite::Erreur); }

    // A colour of the viewer's client area as drawn on the screen.
    QColor PixelClient(int x, int y) {
        // grab makes the viewport paint itself, so a call also causes the drawing that the
        // decoding test depends on. Coordinates start at the viewport's top left corner, below the
        // menu bar.
        QImage vue = fenetre->Defilement->viewport()->grab().toImage();
        return vue.pixelColor(x, y);
    }

    // Replaces the whole file. The QFile closes when it goes out of scope, so the bytes are on
    // disk before the next command reads them.
    static void Ecrire(const QString& chemin, const QByteArray& octets) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    }

    // Created in SetUp and deleted in TearDown. Form3 points to the same object in between.
    TForm3* fenetre = nullptr;

private:
    QTemporaryDir dossier_;
    QString ancienDossier_;
    TForm3* ancien_ = nullptr;
};

// Compares each channel separately. The default margin absorbs the colour changes of lossy JPEG
// compression, and callers pass 0 where no picture is drawn and the white must be exact.
bool ProcheDe(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

TEST_F(MethodeTest, DefinitionDeLaFenetre) {
    EXPECT_FALSE(fenetre->Visible());
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage"));
    const QList<QAction*> commandes = fenetre->MainMenu1->actions();
    ASSERT_EQ(commandes.size(), 2);
    EXPECT_EQ(commandes[0], fenetre->naturellementstable1);
    EXPECT_EQ(commandes[1], fenetre->Naturellementinstable1);
    EXPECT_EQ(commandes[0]->text(), QStringLiteral("Naturellement stable"));
    EXPECT_EQ(commandes[1]->text(), QStringLiteral("Naturellement instable"));
    for (QAction* a : commandes) {
        // Without a submenu, a single click on the bar runs the command, which is what Choisir
        // relies on.
        EXPECT_EQ(a->menu(), nullptr) << "pas de sous-menu";
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    const Qt::WindowFlags drapeaux = fenetre->windowFlags();
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    // The window has no minimize or maximize button, yet it must not be of fixed size.
    EXPECT_FALSE(drapeaux.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_TRUE(fenetre->Image1->AutoSize());
    EXPECT_TRUE(fenetre->Image1->Center());
    // A picture that is too wide is therefore cut at the sides instead of scrolled.
    EXPECT_EQ(fenetre->Defilement->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

struct CasEcran {
    const char* nom;
    int largeur;
    int hauteur;
    QRect attendu;  // left, top, width, height of the window with its frame
};

void PrintTo(const CasEcran& cas, std::ostream* os) { *os << cas.nom; }

class PlacementMethode : public MethodeTest, public ::testing::WithParamInterface<CasEcran> {};

TEST_P(PlacementMethode, ChaqueOuvertureReplaceLaFenetre) {
    const CasEcran& c = GetParam();
    // Overrides the screen set by SetUp, and must precede the opening, which is when the window is
    // placed.
    Screen::ImposerPourTests(QRect(0, 0, c.largeur, c.hauteur));
    // An arbitrary place and size, so that the expected frame can only come from the opening
    // itself.
    fenetre->setGeometry(40, 50, 300, 200);
    Ouvrir();
    EXPECT_EQ(fenetre->frameGeometry(), c.attendu);
    // Whatever the student made of it, the next opening puts it back.
    fenetre->setGeometry(10, 20, 640, 300);
    Fermer();
    Ouvrir();
    EXPECT_EQ(fenetre->frameGeometry(), c.attendu);
}

// The window keeps a width of 510 against the right edge and is 27 pixels shorter than the screen.
// For 1024x768 that gives 1024 - 510 = 514 for the left and 768 - 27 = 741 for the height.
INSTANTIATE_TEST_SUITE_P(Methode, PlacementMethode,
                         ::testing::Values(CasEcran{"ecran1024x768", 1024, 768, QRect(514, 0, 510, 741)},
                                           CasEcran{"ecran800x600", 800, 600, QRect(290, 0, 510, 573)},
                                           CasEcran{"ecran1280x1024", 1280, 1024, QRect(770, 0, 510, 997)}),
                         [](const ::testing::TestParamInfo<CasEcran>& i) { return std::string(i.param.nom); });

TEST_F(MethodeTest, OuvrirChoisirFermerRouvrir) {
    const QSize stable = TailleSelonQt(Stable);
    const QSize instable = TailleSelonQt(Instable);
    ASSERT_TRUE(stable.isValid());
    ASSERT_TRUE(instable.isValid());
    // If both pictures had the same height, the height checks below could not tell which one is
    // loaded.
    ASSERT_NE(stable.height(), instable.height());

    Ouvrir();
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage"));
    EXPECT_FALSE(fenetre->Image1->isVisible());

    Choisir(fenetre->naturellementstable1);
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage de système naturellement stable"));
    EXPECT_TRUE(fenetre->Image1->isVisible());
    EXPECT_EQ(fenetre->Image1->Picture().Width(), stable.width());
    EXPECT_EQ(fenetre->Image1->Height(), stable.height());

    Choisir(fenetre->Naturellementinstable1);
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage de système naturellement instable"));
    EXPECT_EQ(fenetre->Image1->Height(), instable.height());

    // The same system again reads its file again.
    const TJPEGImage* avant = fenetre->Image1->Picture().Graphic();
    Choisir(fenetre->Naturellementinstable1);
    // Only the addresses are compared: the old picture may be gone by now, so avant must not be
    // dereferenced.
    EXPECT_NE(fenetre->Image1->Picture().Graphic(), avant);
    EXPECT_EQ(fenetre->Image1->Height(), instable.height());

    // Makes the stable picture the last one loaded, which the final height check depends on.
    Choisir(fenetre->naturellementstable1);
    Fermer();
    EXPECT_FALSE(fenetre->Visible());
    // The caption returns to its general form on closing, without waiting for the next opening.
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage"));

    Ouvrir();
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage"));
    EXPECT_FALSE(fenetre->Image1->isVisible());
    // No picture on the screen, but the last one is still held.
    EXPECT_TRUE(ProcheDe(PixelClient(250, 100), Qt::white)) << "zone cliente blanche";
    EXPECT_EQ(fenetre->Image1->Height(), stable.height());
    EXPECT_TRUE(Erreurs().empty());
}

TEST_F(MethodeTest, ImageDecodeeAuPremierDessinEtCentree) {
    // A picture narrower than the client, made of two colours side by side.
    QImage source(200, 120, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < 120; ++y) {
        for (int x = 100; x < 200; ++x) source.setPixelColor(x, y, Qt::blue);
    }
    // Overwrites the scratch copy, so the ordinary command loads this drawing.
    ASSERT_TRUE(source.save(Stable, "JPG", 95));
    Ouvrir();
    Choisir(fenetre->naturellementstable1);
    const TJPEGImage* image = fenetre->Image1->Picture().Graphic();
    ASSERT_NE(image, nullptr);
    const int client = fenetre->Defilement->viewport()->width();
    // The left edge of a centred picture. With a client 500 wide it is (500 - 200) / 2 = 150, and
    // the samples fall at 147 (white), 200 (red), 300 (blue) and 353 (white).
    const int gauche = (client - 200) / 2;
    // Taken before Decoded is checked, because this grab guarantees that the picture has been
    // painted at least once.
    const QColor bord = PixelClient(gauche - 3, 60);
    EXPECT_TRUE(image->Decoded());
    EXPECT_TRUE(ProcheDe(bord, Qt::white)) << "blanc à gauche de l'image";
    EXPECT_TRUE(ProcheDe(PixelClient(gauche + 50, 60), Qt::red));
    EXPECT_TRUE(ProcheDe(PixelClient(gauche + 150, 60), Qt::blue));
    EXPECT_TRUE(ProcheDe(PixelClient(gauche + 203, 60), Qt::white)) << "blanc à droite de l'image";
    // Row 140 lies below the 120 rows of the picture.
    EXPECT_TRUE(ProcheDe(PixelClient(client / 2, 140), Qt::white)) << "blanc sous l'image";
}

TEST_F(MethodeTest, GrandeImageDefileVerticalementEtLargeCoupeeDesDeuxCotes) {
    Ouvrir();
    Choisir(fenetre->naturellementstable1);
    QScrollBar* verticale = fenetre->Defilement->verticalScrollBar();
    const int hauteur = TailleSelonQt(Stable).height();
    // The scrolling checks make sense only for a picture taller than the client.
    ASSERT_GT(hauteur, fenetre->Defilement->viewport()->height());
    EXPECT_TRUE(verticale->isVisible());
    // The range is the part that does not fit: a picture 1000 high in a client of 700 would give
    // 300.
    EXPECT_EQ(verticale->maximum(), hauteur - fenetre->Defilement->viewport()->height());
    EXPECT_FALSE(fenetre->Defilement->horizontalScrollBar()->isVisible());

    // Read down to the bottom, then the other system: its picture starts at the top.
    verticale->setValue(verticale->maximum());
    // Had the bar stayed at 0, the check after the next command would pass without any return to
    // the top.
    ASSERT_GT(verticale->value(), 0);
    Choisir(fenetre->Naturellementinstable1);
    EXPECT_EQ(verticale->value(), 0);

    // 900 px wide: left third red, middle green, right third blue; the client
    // shows the middle, cut on both sides.
    QImage large(900, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 900; ++x) {
            large.setPixelColor(x, y, x < 300 ? QColor(Qt::red) : x < 600 ? QColor(Qt::green) : QColor(Qt::blue));
        }
    }
    ASSERT_TRUE(large.save(Instable, "JPG", 95));
    // This command is already the current one, but choosing it again reads the file again, so the
    // new drawing appears.
    Choisir(fenetre->Naturellementinstable1);
    Application->ProcessMessages();
    EXPECT_FALSE(fenetre->Defilement->horizontalScrollBar()->isVisible());
    const int client = fenetre->Defilement->viewport()->width();
    // With a client 500 wide this is -200, so green spans 100 to 400 and the samples fall at 92
    // (red), 108 (green) and 408 (blue). Keeping 8 pixels from an edge avoids the blur of JPEG and
    // the rounding of an odd difference.
    const int decalage = (client - 900) / 2;  // negative: cut on the left
    EXPECT_LT(decalage, 0);
    EXPECT_TRUE(ProcheDe(PixelClient(client / 2, 100), Qt::green));
    // The red-green edge lies at 300 + decalage in the client.
    EXPECT_TRUE(ProcheDe(PixelClient(300 + decalage - 8, 100), Qt::red));
    EXPECT_TRUE(ProcheDe(PixelClient(300 + decalage + 8, 100), Qt::green));
    EXPECT_TRUE(ProcheDe(PixelClient(600 + decalage + 8, 100), Qt::blue));
}

// ---- pictures that cannot be loaded ----

struct CasFichierManquant {
    const char* nom;
    bool instable;       // which command is chosen
    // Read as a C string, so it must not contain a zero byte.
    const char* contenu; // null: the file is removed; otherwise written as the file
    int codeJpeg;        // 0: "Impossible d'ouvrir", otherwise the JPEG message number
};

void PrintTo(const CasFichierManquant& cas, std::ostream* os) { *os << cas.nom; }

class PictureManquante : public MethodeTest, public ::testing::WithParamInterface<CasFichierManquant> {};

TEST_P(PictureManquante, MessageEtEtatApresUnePremiereImage) {
    const CasFichierManquant& c = GetParam();
    const QString fichier = c.instable ? Instable : Stable;
    QAction* commande = c.instable ? fenetre->Naturellementinstable1 : fenetre->naturellementstable1;
    QAction* autre = c.instable ? fenetre->naturellementstable1 : fenetre->Naturellementinstable1;
    const QString autreFichier = c.instable ? Stable : Instable;
    // Measured now from the untouched file, to recognise later that this picture is still the one
    // held.
    const int hauteurAutre = TailleSelonQt(autreFichier).height();

    // First the other system's picture, then close and open again.
    Ouvrir();
    // Loads a valid picture first, so that the failure has something to leave in place. Closing
    // and opening again then hides it, which makes its return to the screen observable.
    Choisir(autre);
    const TJPEGImage* chargee = fenetre->Image1->Picture().Graphic();
    Fermer();
    Ouvrir();

    if (c.contenu == nullptr) {
        ASSERT_TRUE(QFile::remove(fichier));
    } else {
        Ecrire(fichier, QByteArray(c.contenu));
    }
    Choisir(commande);

    // The box adds a final period to the error's text, whereas the exception itself has none, as
    // LesCommandesLaissentPasserLErreur shows.
    const QString attendu = c.codeJpeg == 0 ? QStringLiteral("Impossible d'ouvrir le fichier ") + fichier + "."
                                            : QStringLiteral("Erreur JPEG #%1.").arg(c.codeJpeg);
    ASSERT_EQ(Erreurs().size(), 1u);
    EXPECT_EQ(Erreurs()[0], attendu);
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].titre, Application->Title());
    EXPECT_TRUE(fenetre->Visible());
    // Caption and visibility follow the new command although its loading failed.
    EXPECT_EQ(fenetre->Caption(), c.instable ? QStringLiteral("méthode de réglage de système naturellement instable")
                                             : QStringLiteral("méthode de réglage de système naturellement stable"));
    EXPECT_TRUE(fenetre->Image1->isVisible());
    // The same object as before: a failed load keeps the previous picture, which is therefore
    // shown under the other system's caption.
    EXPECT_EQ(fenetre->Image1->Picture().Graphic(), chargee);
    EXPECT_EQ(fenetre->Image1->Height(), hauteurAutre);
}

// The two damaged files fail at different stages. The first does not begin as a JPEG at all, while
// the second has the start and end markers with no image between them.
INSTANTIATE_TEST_SUITE_P(
    Methode, PictureManquante,
    ::testing::Values(CasFichierManquant{"instableAbsente", true, nullptr, 0},
                      CasFichierManquant{"stableAbsente", false, nullptr, 0},
                      CasFichierManquant{"instableAbimee", true, "GIF89a pas une image JPEG", JERR_NO_SOI},
                      CasFichierManquant{"stableSansImage", false, "\xFF\xD8\xFF\xD9", JERR_NO_IMAGE}),
    [](const ::testing::TestParamInfo<CasFichierManquant>& i) { return std::string(i.param.nom); });

TEST_F(MethodeTest, AucuneImageJamaisChargeeEtFichierAbsent) {
    ASSERT_TRUE(QFile::remove(Instable));
    Ouvrir();
    Choisir(fenetre->Naturellementinstable1);
    ASSERT_EQ(Erreurs().size(), 1u);
    EXPECT_EQ(Erreurs()[0], QStringLiteral("Impossible d'ouvrir le fichier méthode/méthoinstable.jpg."));
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage de système naturellement instable"));
    // With no earlier picture to keep, the image stays without a graphic and has no height, so the
    // client is plain white.
    EXPECT_EQ(fenetre->Image1->Picture().Graphic(), nullptr);
    EXPECT_EQ(fenetre->Image1->Height(), 0);
    EXPECT_TRUE(ProcheDe(PixelClient(250, 10), Qt::white, 0));
    EXPECT_TRUE(ProcheDe(PixelClient(20, 300), Qt::white, 0));
}

TEST_F(MethodeTest, LesCommandesLaissentPasserLErreur) {
    ASSERT_TRUE(QFile::remove(Stable));
    Ouvrir();
    try {
        // Calls the handler directly instead of clicking, so the exception reaches the test and
        // does not end in an error box.
        fenetre->naturellementstable1Click();
        FAIL() << "aucune erreur";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'ouvrir le fichier méthode/méthostable.jpg");
    }
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage de système naturellement stable"));
    // The image is already made visible when the load throws, as in the tests that go through the
    // menu.
    EXPECT_TRUE(fenetre->Image1->isVisible());
}

TEST_F(MethodeTest, FichierVideChargeSansMessage) {
    Ouvrir();
    Choisir(fenetre->naturellementstable1);
    // An empty file is not treated like a damaged one: it loads without error and gives an empty
    // graphic, which replaces the picture shown before.
    Ecrire(Instable, QByteArray());
    Choisir(fenetre->Naturellementinstable1);
    EXPECT_TRUE(Erreurs().empty());
    ASSERT_NE(fenetre->Image1->Picture().Graphic(), nullptr);
    // Tells this case from a failed load, where the earlier, non-empty picture would still be
    // held.
    EXPECT_TRUE(fenetre->Image1->Picture().Graphic()->Empty());
    EXPECT_EQ(fenetre->Image1->Height(), 0);
    EXPECT_TRUE(ProcheDe(PixelClient(250, 10), Qt::white, 0));
}

// ---- opened from the main window ----

TEST_F(MethodeTest, MethodeDeReglageDeuxFoisRameneSeulementDevant) {
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->Mthodederglage1->trigger();
    Application->ProcessMessages();
    ASSERT_TRUE(fenetre->Visible());
    // The same frame as in the 1024x768 row, so the main window's command goes through the normal
    // placement.
    EXPECT_EQ(fenetre->frameGeometry(), QRect(514, 0, 510, 741));

    Choisir(fenetre->naturellementstable1);
    fenetre->setGeometry(30, 40, 600, 400);
    Application->ProcessMessages();
    // Read back after the events are processed, since the window system may adjust the requested
    // geometry.
    const QRect place(fenetre->Left(), fenetre->Top(), fenetre->Width(), fenetre->Height());

    // The viewer is already open, so this must keep its place, caption and picture, all of which a
    // close followed by an opening would reset.
    Form1->Mthodederglage1->trigger();
    Application->ProcessMessages();
    EXPECT_TRUE(fenetre->Visible());
    EXPECT_EQ(QRect(fenetre->Left(), fenetre->Top(), fenetre->Width(), fenetre->Height()), place);
    EXPECT_EQ(fenetre->Caption(), QStringLiteral("méthode de réglage de système naturellement stable"));
    EXPECT_TRUE(fenetre->Image1->isVisible()) << "les étapes d'ouverture ne doivent pas repasser";
    EXPECT_TRUE(Erreurs().empty());
}
