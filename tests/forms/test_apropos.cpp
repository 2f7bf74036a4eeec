/*
 * Checks the about box: its window settings, the place and text of its controls, the pixels of the
 * program icon, what closes it and with which result, and where it opens. The fixture makes a new
 * box for each of its tests and puts it in the global AboutBox. Tests that need the box open go
 * through Montrer, which queues the test's actions before the modal loop starts and blocks until
 * the box closes. Two tables of cases drive the checks on controls and on closing; the icon test
 * needs no box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "forms/apropos.h"
#include "forms/icone.h"
#include "platform/application.h"
#include "support/boites.h"

namespace {

// Owns the box through a plain pointer from SetUp to TearDown, and lends it to the global AboutBox
// for that time.
class AProposTest : public ::testing::Test {
protected:
    void SetUp() override {
        JournalBoites::Instance().Vider();
        // The previous box is only set aside, not deleted, so that TearDown can put it back.
        ancienne_ = AboutBox;
        boite = new TAboutBox;
        AboutBox = boite;
        boite->FormCreate();
        // A fixed screen makes the expected centred position the same on every machine.
        Screen::ImposerPourTests(QRect(0, 0, 1024, 768));
    }
    void TearDown() override {
        boite->hide();
        // Events still pending are handled while the box exists, before the delete.
        QApplication::processEvents();
        delete boite;
        AboutBox = ancienne_;
        Screen::ImposerPourTests(std::nullopt);
    }

    // Shows the box modally and runs `pendant` inside its modal loop.
    int Montrer(std::function<void()> pendant) {
        // A zero timer fires only once an event loop runs, here the one inside ShowModal; called
        // directly, the actions would run before the box is shown.
        QTimer::singleShot(0, boite, [this, pendant] {
            EXPECT_TRUE(boite->Visible());
            EXPECT_TRUE(boite->EnModal());
            pendant();
            // If the actions leave the box open, the test fails and the box is hidden, so that
            // ShowModal can return instead of blocking the whole run.
            if (boite->Visible()) {
                ADD_FAILURE() << "la boîte est restée ouverte";
                boite->hide();
            }
        });
        return boite->ShowModal();
    }

    TAboutBox* boite = nullptr;

private:
    TAboutBox* ancienne_ = nullptr;
};

TEST_F(AProposTest, Fenetre) {
    EXPECT_EQ(boite->Caption(), "A propos....");
    EXPECT_FALSE(boite->Visible());
    EXPECT_EQ(boite->Position, poScreenCenter);
    EXPECT_EQ(boite->ClientWidth(), 298);
    EXPECT_EQ(boite->ClientHeight(), 213);
    // Equal minimum and maximum sizes keep the user from resizing the box.
    EXPECT_EQ(boite->minimumSize(), boite->maximumSize());
    const Qt::WindowFlags drapeaux = boite->windowFlags();
    EXPECT_TRUE(drapeaux & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(drapeaux & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(drapeaux & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(drapeaux & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(boite->font().pixelSize(), 11);
    EXPECT_EQ(boite->menuWidget(), nullptr);
}

// The control is given by a function, not a pointer, because the table is built before SetUp has
// created the box.
struct CasControle {
    const char* nom;
    QWidget* (*controle)(TAboutBox*);
    // With a zero width and height, as in QRect(88, 16, 0, 0), only the position is compared, not
    // the size.
    QRect place;
    const char* texte;  // nullptr for the panel and the picture
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages.
void PrintTo(const CasControle& cas, std::ostream* os) { *os << cas.nom; }

class ControleAPropos : public AProposTest, public ::testing::WithParamInterface<CasControle> {};

TEST_P(ControleAPropos, PlaceEtTexte) {
    const CasControle& cas = GetParam();
    QWidget* w = cas.controle(boite);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), cas.place.topLeft());
    if (!cas.place.size().isEmpty()) {
        EXPECT_EQ(w->size(), cas.place.size());
    }
    if (cas.texte) {
        const auto* etiquette = qobject_cast<QLabel*>(w);
        const auto* bouton = qobject_cast<QPushButton*>(w);
        // Stops here if the control is neither a label nor a button, since the next line would
        // then go through a null pointer.
        ASSERT_TRUE(etiquette || bouton);
        EXPECT_EQ(etiquette ? etiquette->text() : bouton->text(), QString::fromUtf8(cas.texte));
    }
}

// The closing lambda makes test names out of nom, which must therefore be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    APropos, ControleAPropos,
    ::testing::Values(
        CasControle{"Panel1", [](TAboutBox* b) -> QWidget* { return b->Panel1; }, QRect(8, 8, 281, 161), nullptr},
        CasControle{"ProgramIcon", [](TAboutBox* b) -> QWidget* { return b->ProgramIcon; }, QRect(8, 8, 65, 57), nullptr},
        CasControle{"ProductName", [](TAboutBox* b) -> QWidget* { return b->ProductName; }, QRect(88, 16, 0, 0),
                    "Simulateur boucle d'asservissement."},
        CasControle{"Version", [](TAboutBox* b) -> QWidget* { return b->Version; }, QRect(88, 40, 0, 0), "Version 1.1"},
        CasControle{"Credit", [](TAboutBox* b) -> QWidget* { return b->Credit; }, QRect(8, 80, 0, 0),
                    "par Ludvarek (Lycée Tilmoz2, Quenvaloir)"},
        CasControle{"Comments", [](TAboutBox* b) -> QWidget* { return b->Comments; }, QRect(8, 104, 0, 0),
                    "contact\u00A0: votre professeur"},
        CasControle{"Label1", [](TAboutBox* b) -> QWidget* { return b->Label1; }, QRect(8, 120, 0, 0),
                    "pour commentaires et informations..."},
        CasControle{"OKButton", [](TAboutBox* b) -> QWidget* { return b->OKButton; }, QRect(111, 180, 75, 25), "OK"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(AProposTest, TextesDansLeCadre) {
    for (QLabel* l : {boite->ProgramIcon, boite->ProductName, boite->Version, boite->Credit, boite->Comments,
                      boite->Label1}) {
        EXPECT_EQ(l->parentWidget(), boite->Panel1) << l->text().toStdString();
        // Both rectangles are in Panel1's coordinates, as a label's geometry is relative to its
        // parent.
        EXPECT_TRUE(boite->Panel1->rect().contains(l->geometry())) << l->text().toStdString();
    }
    EXPECT_NE(boite->OKButton->parentWidget(), boite->Panel1);
    // The contact line is blue, wraps within its 132 pixels and stays above Label1.
    EXPECT_EQ(boite->Comments->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(boite->Comments->wordWrap());
    EXPECT_EQ(boite->Comments->width(), 132);
    EXPECT_LE(boite->Comments->geometry().bottom(), boite->Label1->y());
    // The program's icon, stretched.
    EXPECT_TRUE(boite->ProgramIcon->hasScaledContents());
    // The pixmap itself stays 32 by 32; the label, 65 by 57, scales it when painting.
    EXPECT_EQ(boite->ProgramIcon->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(boite->OKButton->isDefault());
}

// The icon keeps to the sixteen colours of the classic palette, and is no blank.
TEST(IconeProgramme, TrenteDeuxPixelsSeizeCouleurs) {
    // ARGB32 is not premultiplied, so the colours read below can be compared directly with the
    // palette.
    const QImage image = IconeProgramme().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    const QSet<QRgb> palette = {
        qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QSet<QRgb> vues;
    int opaques = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Fully transparent pixels are skipped, whatever colour they hold.
            if (qAlpha(p) == 0) continue;
            EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
            // Alpha is forced to 255, as in the qRgb values, so a half-transparent pixel fails the
            // check above but is still judged here on its colour.
            EXPECT_TRUE(palette.contains(p | 0xFF000000u)) << x << "," << y << " " << std::hex << p;
            vues.insert(p);
            ++opaques;
        }
    }
    EXPECT_GE(vues.size(), 4);
    // Out of 32 × 32 = 1024 pixels, more than 200 must be opaque.
    EXPECT_GT(opaques, 200);
}

struct CasFermeture {
    const char* nom;
    std::function<void(TAboutBox*)> fermer;
    int resultat;
};

void PrintTo(const CasFermeture& cas, std::ostream* os) { *os << cas.nom; }

class FermetureAPropos : public AProposTest, public ::testing::WithParamInterface<CasFermeture> {};

TEST_P(FermetureAPropos, ResultatModal) {
    EXPECT_EQ(Montrer([this] { GetParam().fermer(boite); }), GetParam().resultat);
    EXPECT_FALSE(boite->Visible());
}

// The two keys go to the box, not to OKButton, and must still give the button's result; closing
// the window gives mrCancel instead.
INSTANTIATE_TEST_SUITE_P(
    APropos, FermetureAPropos,
    ::testing::Values(
        CasFermeture{"clic_sur_OK", [](TAboutBox* b) { QTest::mouseClick(b->OKButton, Qt::LeftButton); }, mrOk},
        CasFermeture{"entree", [](TAboutBox* b) { QTest::keyClick(b, Qt::Key_Return); }, mrOk},
        CasFermeture{"entree_pave", [](TAboutBox* b) { QTest::keyClick(b, Qt::Key_Enter); }, mrOk},
        CasFermeture{"case_de_fermeture", [](TAboutBox* b) { b->close(); }, mrCancel}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(AProposTest, EchapNeFermePas) {
    Montrer([this] {
        QTest::keyClick(boite, Qt::Key_Escape);
        EXPECT_TRUE(boite->Visible());
        // The click ends the modal loop, which Escape must have left running.
        QTest::mouseClick(boite->OKButton, Qt::LeftButton);
    });
}

// Centred at the first showing, by integer division; then where it was left.
TEST_F(AProposTest, CentreeUneFoisPuisLaOuOnLaLaissee) {
    Montrer([this] {
        // This gives 363 for the left and, from 555 / 2 rounded down, 277 for the top.
        EXPECT_EQ(boite->Left(), (1024 - 298) / 2);
        EXPECT_EQ(boite->Top(), (768 - 213) / 2);
        boite->SetLeft(40);
        boite->SetTop(50);
        QTest::mouseClick(boite->OKButton, Qt::LeftButton);
    });
    // The same box is shown again: 40 and 50 differ from the centred 363 and 277, so a second
    // centring would be noticed.
    Montrer([this] {
        EXPECT_EQ(boite->Left(), 40);
        EXPECT_EQ(boite->Top(), 50);
        QTest::mouseClick(boite->OKButton, Qt::LeftButton);
    });
}

}  // namespace
