#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "core/simulation.h"
#include "forms/Uanalyse.h"
#include "forms/Ukorvanel.h"
#include "support/boites.h"

// The analysis window reads the main window through Form1: the tests make one
// when no other test has, keep its record aside and give it back afterwards.
// Each test works on a fresh analysis window created as at start-up.
class FenetreAnalyseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Form1 == nullptr) {
            Form1 = new TForm1;
            Form1->FormCreate();
        }
        memoireGardee_ = Form1->Memoire;
        teGarde_ = Form1->Te;
        Form1->Memoire = TMemoire{};
        Form1->Te = 50;
        JournalBoites::Instance().Vider();
        fenetre = std::make_unique<TForm2>();
        fenetre->FormCreate();
    }

    void TearDown() override {
        fenetre->hide();
        QApplication::processEvents();
        fenetre.reset();
        Form1->Memoire = memoireGardee_;
        Form1->Te = teGarde_;
        JournalBoites::Instance().Vider();
    }

    // Fills slots first..last of a channel with the given value in volts (hundredths stored).
    static void Remplir(TCanal canal, int premier, int dernier, std::int32_t centiemes) {
        for (int i = premier; i <= dernier; ++i) Form1->Memoire[canal][i] = centiemes;
    }

    std::unique_ptr<TForm2> fenetre;

private:
    TMemoire memoireGardee_{};
    std::int32_t teGarde_ = 50;
};
