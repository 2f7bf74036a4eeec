/*
 * Takes the main window through one whole run on an imposed desktop and checks its layout at three
 * moments. The test sets the work area, then calls VerifierPanneaux and Capturer before the run,
 * from a callback that QuandPas fires during it, and after it has stopped. Each desktop size is a
 * parameter, which also goes into the picture names.
 */
#include "test_form1.h"

#include <QDir>
#include <QPixmap>

#include <string>
#include <vector>

namespace {

// The window on a real-sized desktop: every fixed control inside its panel
// and clear of its neighbours, before, during and after a run. The pictures
// go to the build folder for a look.
struct Bureau {
    const char* nom;
    int largeur, hauteur;
};
void PrintTo(const Bureau& b, std::ostream* os) { *os << b.nom; }

class Form1Ecran : public Form1Test, public ::testing::WithParamInterface<Bureau> {
protected:
    void VerifierPanneaux() {
        TForm1& f = *fenetre;
        const std::vector<QWidget*> panneaux = {f.Panel8, f.Panel9, f.Panel14, f.Panel11, f.Panel5, f.Panel6};
        for (QWidget* p : panneaux) {
            std::vector<QWidget*> fixes;
            for (QWidget* enfant : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The two headings and the button bar are not fixed controls, so they stay out of
                // the comparison.
                if (enfant == f.Panel12 || enfant == f.Panel13 || enfant == f.ToolBar3) continue;
                if (enfant->isHidden()) continue;
                fixes.push_back(enfant);
            }
            // With an empty list the loops below would pass without checking anything. The
            // assertion leaves only this helper, not the test.
            ASSERT_FALSE(fixes.empty());
            const QRect interieur = p->rect();
            for (std::size_t i = 0; i < fixes.size(); ++i) {
                const QRect r = fixes[i]->geometry();
                EXPECT_TRUE(interieur.contains(r)) << Nom(fixes[i]);
                for (std::size_t j = i + 1; j < fixes.size(); ++j) {
                    EXPECT_FALSE(r.intersects(fixes[j]->geometry())) << Nom(fixes[i]) << " / " << Nom(fixes[j]);
                }
            }
        }
        // Labels show their whole text.
        for (QLabel* l : f.findChildren<QLabel*>()) {
            if (l->isVisible() && !l->text().isEmpty()) {
                // The needed width is measured in the label's own font, plus the frame on both
                // sides.
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth())
                    << l->text().toStdString();
            }
        }
    }

    static std::string Nom(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        return w->metaObject()->className();
    }

    void Capturer(const QString& quand) {
        // Without the variable the pictures go to the current folder, under names such as
        // form1-1024x768-avant.png.
        QString dossier = qEnvironmentVariable("ASSERV_BINARY_DIR");
        if (dossier.isEmpty()) dossier = QDir::currentPath();
        const Bureau& b = GetParam();
        const QString chemin =
            QStringLiteral("%1/form1-%2x%3-%4.png").arg(dossier).arg(b.largeur).arg(b.hauteur).arg(quand);
        EXPECT_TRUE(fenetre->grab().save(chemin)) << chemin.toStdString();
    }
};

TEST_P(Form1Ecran, AvantPendantApres) {
    const Bureau& b = GetParam();
    // A task bar of 40 pixels at the bottom.
    Screen::ImposerPourTests(QRect(0, 0, b.largeur, b.hauteur), QRect(0, 0, b.largeur, b.hauteur - 40));
    fenetre->PlacerDansZoneTravail();
    Application->ProcessMessages();
    EXPECT_EQ(fenetre->frameGeometry(), QRect(0, 0, b.largeur, b.hauteur - 40));
    VerifierPanneaux();
    Capturer(QStringLiteral("avant"));

    fenetre->vitessesystmenaturellementstable1->trigger();
    // The sine is chosen before its frequency is typed, because Edit4 lies in Panel11, which is
    // hidden at creation.
    Cliquer(fenetre->Button2);
    Taper(fenetre->Edit1, QStringLiteral("1"));
    Taper(fenetre->Edit4, QStringLiteral("0.2"));
    // QuandPas only arms a timer, so it must come before the click on Button5. That click returns
    // once the run has stopped, which the fixture brings about by clicking Button6 after this
    // callback.
    QuandPas(60, [this] {
        VerifierPanneaux();
        EXPECT_GT(fenetre->Gauge1->Progress(), 0);
        Capturer(QStringLiteral("pendant"));
    });
    Cliquer(fenetre->Button5);
    Application->ProcessMessages();
    VerifierPanneaux();
    Capturer(QStringLiteral("apres"));
}

INSTANTIATE_TEST_SUITE_P(Bureaux, Form1Ecran,
                         ::testing::Values(Bureau{"B1024x768", 1024, 768}, Bureau{"B1280x1024", 1280, 1024}),
                         [](const ::testing::TestParamInfo<Bureau>& i) { return std::string(i.param.nom); });

}  // namespace
