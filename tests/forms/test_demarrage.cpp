/*
 * Runs the start-up in a child process, checks that it leaves five hidden windows with Form1 as
 * the main one, then has the application destroy them. The parent branch only launches the child
 * and reports its success; the other checks run in the child.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <vector>

#include "forms/Uaideexperimental.h"
#include "forms/Uanalyse.h"
#include "forms/Ukorvanel.h"
#include "forms/Umethregpas.h"
#include "forms/apropos.h"
#include "forms/demarrage.h"
#include "platform/application.h"
#include "support/sousprocessus.h"

namespace {

// The start-up and the end change the application for good: checked in a
// process of its own, where no other test has made windows.
TEST(Demarrage, CinqFenetresCreeesCacheesPuisDetruitesParLApplication) {
    if (!EnSousProcessus()) {
        EXPECT_TRUE(ReussiEnSousProcessus());
        return;
    }
    ASSERT_EQ(Application->MainForm(), nullptr) << "a window made before the start-up";
    CreerLesFenetres();

    // The order matters: the destruction order expected below is this list read backwards.
    const std::vector<std::pair<QWidget*, QString>> fenetres{
        {Form1, "Form1"}, {Form3, "Form3"}, {OKBottomDlg1, "OKBottomDlg1"}, {AboutBox, "AboutBox"}, {Form2, "Form2"}};
    std::vector<QString> detruites;
    for (const auto& [fenetre, nom] : fenetres) {
        ASSERT_NE(fenetre, nullptr) << nom.toStdString();
        EXPECT_FALSE(fenetre->isVisible()) << nom.toStdString();
        // QObject emits destroyed from its destructor, so the list records real deletions in
        // order. The handler owns a copy of the name but refers to `detruites`, which must outlive
        // the windows.
        QObject::connect(fenetre, &QObject::destroyed, [&detruites, nom] { detruites.push_back(nom); });
    }
    EXPECT_EQ(Application->MainForm(), Form1);

    Application->DetruireFenetres();

    EXPECT_EQ(detruites, (std::vector<QString>{"Form2", "AboutBox", "OKBottomDlg1", "Form3", "Form1"}));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Form3, nullptr);
    EXPECT_EQ(OKBottomDlg1, nullptr);
    EXPECT_EQ(AboutBox, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
