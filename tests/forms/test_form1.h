#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "forms/Ukorvanel.h"
#include "platform/application.h"
#include "support/boites.h"

// Each test drives a fresh main window, created as at start-up and shown; a
// main window that another test made is put aside and given back.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        JournalBoites::Instance().Vider();
        ancien_ = Form1;
        fenetre = new TForm1;
        Form1 = fenetre;
        fenetre->FormCreate();
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
        Application->ProcessMessages();
    }

    void TearDown() override {
        delete fenetre;
        Form1 = ancien_;
        Screen::ImposerPourTests(std::nullopt);
        JournalBoites::Instance().Vider();
    }

    // Types a text into a box as the student would, replacing what was there.
    static void Taper(QLineEdit* boite, const QString& texte) {
        boite->selectAll();
        QTest::keyClick(boite, Qt::Key_Delete);
        QTest::keyClicks(boite, texte);
    }

    static void Cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Runs `action` from inside the run's message handling once the run has
    // recorded `pas` steps; then clicks "Fin" (when `arreter` and the action
    // did not stop the run). A run that never gets there is stopped after 20 s.
    void QuandPas(int pas, std::function<void()> action, bool arreter = true) {
        auto* minuterie = new QTimer(fenetre);
        auto chrono = std::make_shared<QElapsedTimer>();
        chrono->start();
        minuterie->setInterval(1);
        QObject::connect(minuterie, &QTimer::timeout, fenetre, [this, pas, action, arreter, minuterie, chrono] {
            if (fenetre->Arret != 0) return;
            if (fenetre->Indice >= pas) {
                minuterie->stop();
                action();
                if (arreter && fenetre->Arret == 0) Cliquer(fenetre->Button6);
            } else if (chrono->elapsed() > 20000) {
                minuterie->stop();
                ADD_FAILURE() << "the run never reached step " << pas;
                fenetre->Arret = 1;
            }
        });
        minuterie->start();
    }

    // Stops the run right after the given step.
    void ArreterApres(int pas) {
        QuandPas(pas, [] {});
    }

    // Vitesse, closed loop, medium inertia, Kp 1 and the other gains 0.
    void PreparerVitesseKp1() {
        fenetre->vitessesystmenaturellementstable1->trigger();
        Taper(fenetre->Edit1, QStringLiteral("1"));
    }

    TForm1* fenetre = nullptr;

private:
    TForm1* ancien_ = nullptr;
};
