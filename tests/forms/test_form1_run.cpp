#include "test_form1.h"

#include <QAction>

#include <string>
#include <vector>

namespace {

using F = TForm1;

// The ten controls a run takes away, with whether they are enabled.
void VerifierControlesDuRun(TForm1& f, bool actifs) {
    EXPECT_EQ(f.Panel4->isEnabled(), actifs);
    EXPECT_EQ(f.Panel5->isEnabled(), actifs);
    for (QAction* a : {f.fichier1, f.analyse1, f.typedergulation1, f.boucle1, f.inertie1, f.Mthodederglage1, f.Aide1}) {
        EXPECT_EQ(a->isEnabled(), actifs) << a->text().toStdString();
    }
    EXPECT_EQ(f.Button5->isEnabled(), actifs);
}

struct Tranche {
    int k;
    std::int32_t consigne;
    std::int32_t retour;
};

// A run with speed regulation, closed loop, medium inertia and Kp 1, whose
// setpoint is 5 V from a known step on: the feedback is 0, 0.06, 0.1703 (see
// the motor model) from the first step at 5 V on.
struct Course {
    const char* nom;
    QPushButton* TForm1::*forme;
    std::vector<std::pair<QLineEdit* TForm1::*, const char*>> boites;
    int pas;
    std::vector<Tranche> tranches;
    int pointsMoyenne;
    double moyenne;
};
void PrintTo(const Course& r, std::ostream* os) { *os << r.nom; }

class Form1Course : public Form1Test, public ::testing::WithParamInterface<Course> {};

TEST_P(Form1Course, EnregistreJaugesEtTrace) {
    const Course& c = GetParam();
    PreparerVitesseKp1();
    Cliquer(fenetre->*c.forme);
    for (const auto& [boite, texte] : c.boites) Taper(fenetre->*boite, texte);
    ArreterApres(c.pas);
    Cliquer(fenetre->Button5);

    TForm1& f = *fenetre;
    EXPECT_EQ(f.Indice, c.pas);
    EXPECT_EQ(f.Arret, 1);
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
    for (const Tranche& t : c.tranches) {
        SCOPED_TRACE(t.k);
        EXPECT_EQ(f.Memoire[CanalConsigne][t.k], t.consigne);
        EXPECT_EQ(f.Memoire[CanalRetour][t.k], t.retour);
    }
    for (int canal = 0; canal < NombreCanaux; ++canal) {
        EXPECT_EQ(f.Memoire[canal][0], 0);
        EXPECT_EQ(f.Memoire[canal][c.pas + 1], 0);
    }
    // The gauges show the newest slot: 5 V and 0.17 V.
    EXPECT_EQ(f.Gauge1->Progress(), 500);
    EXPECT_EQ(f.Gauge3->Progress(), 500);
    EXPECT_EQ(f.Gauge2->Progress(), 17);
    EXPECT_EQ(f.Gauge4->Progress(), 17);

    // Controls back, and the record plotted over 95 s.
    VerifierControlesDuRun(f, true);
    EXPECT_EQ(f.Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    ASSERT_EQ(f.Series1->Count(), 1901);
    ASSERT_EQ(f.Series2->Count(), 1901);
    EXPECT_EQ(f.Series1->XValue(0), 0.0);
    EXPECT_EQ(f.Series1->XValue(1900), 95.0);
    EXPECT_EQ(f.Series2->XValue(1900), 95.0);
    EXPECT_NEAR(f.Series1->XValue(20), 1.0, 1e-15);
    for (const Tranche& t : c.tranches) {
        EXPECT_DOUBLE_EQ(f.Series1->YValue(t.k), t.consigne / 100.0);
        EXPECT_DOUBLE_EQ(f.Series2->YValue(t.k), t.retour / 100.0);
    }
    EXPECT_EQ(f.Series1->YValue(c.pas + 1), 0.0);
    ASSERT_EQ(f.Series3->Count(), c.pointsMoyenne);
    if (c.pointsMoyenne) {
        EXPECT_EQ(f.Series3->YValue(0), c.moyenne);
        EXPECT_EQ(f.Series3->YValue(1900), c.moyenne);
        EXPECT_EQ(f.Series3->XValue(1900), 95.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Debut, Form1Course,
    ::testing::Values(
        // The step rises at sample 50 (2.5 s).
        Course{"Echelon", &F::Button1, {}, 52, {{1, 0, 0}, {49, 0, 0}, {50, 500, 0}, {51, 500, 6}, {52, 500, 17}}, 0, 0},
        // A square wave of amplitude 0 is the constant mean from the first step.
        Course{"CarreConstant",
               &F::Button4,
               {{&F::Edit6, "5"}, {&F::Edit7, "0"}},
               3,
               {{1, 500, 0}, {2, 500, 6}, {3, 500, 17}},
               1901,
               5.0}),
    [](const ::testing::TestParamInfo<Course>& i) { return std::string(i.param.nom); });

// "Fin" as early as possible: the run makes exactly one step.
TEST_F(Form1Test, UnSeulPas) {
    PreparerVitesseKp1();
    Cliquer(fenetre->Button4);
    Taper(fenetre->Edit6, "5");
    Taper(fenetre->Edit7, "0");
    ArreterApres(1);
    Cliquer(fenetre->Button5);
    EXPECT_EQ(fenetre->Indice, 1);
    EXPECT_EQ(fenetre->Memoire[CanalConsigne][1], 500);
    EXPECT_EQ(fenetre->Memoire[CanalConsigne][2], 0);
}

// Refused starts: a beep and one plain message, the gains read all the same,
// nothing disabled, and the unchanged record plotted again.
struct Refus {
    const char* nom;
    bool type;
    QPushButton* TForm1::*forme;  // nullptr: no shape chosen
    const char* message;
    int pointsMoyenne;
};
void PrintTo(const Refus& r, std::ostream* os) { *os << r.nom; }

class Form1Refus : public Form1Test, public ::testing::WithParamInterface<Refus> {};

TEST_P(Form1Refus, MessageEtGainsCorriges) {
    const Refus& r = GetParam();
    if (r.type) fenetre->positionsystmenaturellementinstable1->trigger();
    if (r.forme) Cliquer(fenetre->*r.forme);
    Taper(fenetre->Edit1, "5");
    Cliquer(fenetre->Button5);

    const auto& boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::Message);
    EXPECT_EQ(boites[0].texte, QString::fromUtf8(r.message));
    EXPECT_EQ(boites[0].titre, Application->Title());
    EXPECT_EQ(fenetre->Edit1->text(), "2");
    EXPECT_EQ(fenetre->Kp, 2);
    VerifierControlesDuRun(*fenetre, true);
    EXPECT_EQ(fenetre->Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    ASSERT_EQ(fenetre->Series1->Count(), 1901);
    ASSERT_EQ(fenetre->Series2->Count(), 1901);
    for (int k = 0; k <= 1900; k += 100) {
        EXPECT_EQ(fenetre->Series1->YValue(k), 0.0);
        EXPECT_EQ(fenetre->Series2->YValue(k), 0.0);
    }
    EXPECT_EQ(fenetre->Series3->Count(), r.pointsMoyenne);
}

INSTANTIATE_TEST_SUITE_P(
    Debut, Form1Refus,
    ::testing::Values(Refus{"NiTypeNiForme", false, nullptr, "Entrer un type de régulation, vitesse ou position.", 1901},
                      Refus{"FormeSansType", false, &F::Button1, "Entrer un type de régulation, vitesse ou position.", 0},
                      Refus{"TypeSansForme", true, nullptr, "Entrer une consigne", 1901}),
    [](const ::testing::TestParamInfo<Refus>& i) { return std::string(i.param.nom); });

// During a run: only "Fin", the chart's tool bar, the chart and the close box
// take input. A close answered "Annuler" lets the run go on; "OK" ends it.
TEST_F(Form1Test, PendantLaCourse) {
    PreparerVitesseKp1();
    Cliquer(fenetre->Button2);
    bool vu = false;
    QuandPas(2, [this, &vu] {
        vu = true;
        TForm1& f = *fenetre;
        VerifierControlesDuRun(f, false);
        EXPECT_FALSE(f.Edit1->isEnabled());
        EXPECT_FALSE(f.Button1->isEnabled());
        for (QWidget* w : {static_cast<QWidget*>(f.Button6), static_cast<QWidget*>(f.BitBtn2),
                           static_cast<QWidget*>(f.BitBtn1), static_cast<QWidget*>(f.Button9),
                           static_cast<QWidget*>(f.Button7), static_cast<QWidget*>(f.Chart1),
                           static_cast<QWidget*>(f.Panel6), static_cast<QWidget*>(&f)}) {
            EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
        }
        EXPECT_EQ(f.Label1->text(), "Régulation en cours: pour arrêter,Fin");
        EXPECT_EQ(f.Series1->Count(), 0);
        EXPECT_EQ(f.Series3->Count(), 0);

        JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
        f.close();
        EXPECT_EQ(f.Arret, 0);
        EXPECT_TRUE(f.isVisible());
        QuandPas(4, [this] {
            JournalBoites::Instance().Repondre(ReponseBoite::OK);
            fenetre->close();
            EXPECT_EQ(fenetre->Arret, 1);
        });
    }, false);
    Cliquer(fenetre->Button5);
    ASSERT_TRUE(vu);
    // The run went on after "Annuler" and ended after the confirmed close.
    EXPECT_EQ(fenetre->Indice, 4);
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Confirmation).size(), 2u);
    EXPECT_FALSE(fenetre->isVisible());
    VerifierControlesDuRun(*fenetre, true);
    EXPECT_EQ(fenetre->Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    EXPECT_EQ(fenetre->Series1->Count(), 1901);
}

// The origin and the readout work during a run, on the emptied chart.
TEST_F(Form1Test, OrigineAbsoluePendantLaCourse) {
    PreparerVitesseKp1();
    Cliquer(fenetre->Button1);
    fenetre->ZeroX = 3;
    QuandPas(1, [this] { Cliquer(fenetre->Button9); });
    Cliquer(fenetre->Button5);
    EXPECT_EQ(fenetre->ZeroX, 0);
    EXPECT_EQ(fenetre->Label15->text(), "0.00 /0.00");
}

// A step that fails ends the run as "Fin" would: controls back, record
// plotted, and the error shown. A period of 1E4931 s overflows when the
// generator turns it into samples.
TEST_F(Form1Test, ErreurDansUnPas) {
    fenetre->vitessesystmenaturellementstable1->trigger();
    Cliquer(fenetre->Button4);
    Taper(fenetre->Edit4, "1e-4931");
    ArreterApres(3);  // only if the step does not fail
    Cliquer(fenetre->Button5);
    const auto erreurs = JournalBoites::Instance().Textes(TypeBoite::Erreur);
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0], "Débordement en virgule flottante.");
    EXPECT_EQ(fenetre->Arret, 1);
    VerifierControlesDuRun(*fenetre, true);
    EXPECT_EQ(fenetre->Label1->text(), "Régulation arrêtée: pour démarrer, Début");
    EXPECT_EQ(fenetre->Series1->Count(), 1901);
    EXPECT_EQ(fenetre->Memoire[CanalConsigne][1], 0);
}

}  // namespace
