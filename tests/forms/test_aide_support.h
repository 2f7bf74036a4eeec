#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "forms/Uaideexperimental.h"
#include "forms/Ukorvanel.h"
#include "platform/application.h"
#include "support/boites.h"

// The program looks up its documents in "aide" under the current directory:
// the tests work in a temporary directory holding a copy of the repository's.
class DossierDeTravail {
public:
    DossierDeTravail() : ancien_(QDir::currentPath()) {
        const QString source = qEnvironmentVariable("ASSERV_SOURCE_DIR");
        EXPECT_FALSE(source.isEmpty()) << "ASSERV_SOURCE_DIR must name the source tree";
        QDir(dossier_.path()).mkdir("aide");
        const QDir aide(source + "/data/aide");
        for (const QString& nom : aide.entryList(QDir::Files)) {
            QFile::copy(aide.filePath(nom), dossier_.filePath("aide/" + nom));
        }
        QDir::setCurrent(dossier_.path());
    }
    ~DossierDeTravail() { QDir::setCurrent(ancien_); }

    QString Chemin(const QString& relatif) const { return dossier_.filePath(relatif); }
    void Retirer(const QString& relatif) const { QFile::remove(Chemin(relatif)); }
    void Ecrire(const QString& relatif, const QByteArray& octets) const {
        QFile f(Chemin(relatif));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

private:
    QString ancien_;
    QTemporaryDir dossier_;
};

// A fresh help viewer as at start-up, reached through OKBottomDlg1, and a main
// window for the topic; globals made by other tests are put aside.
class VisionneuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        JournalBoites::Instance().Vider();
        ancienForm1_ = Form1;
        ancienneVisionneuse_ = OKBottomDlg1;
        principale_ = std::make_unique<TForm1>();
        Form1 = principale_.get();
        Form1->FormCreate();
        visionneuse = new TOKBottomDlg1;
        OKBottomDlg1 = visionneuse;
        visionneuse->FormCreate();
        Screen::ImposerPourTests(QRect(0, 0, 1024, 768));
    }

    void TearDown() override {
        visionneuse->hide();
        QApplication::processEvents();
        delete visionneuse;
        OKBottomDlg1 = ancienneVisionneuse_;
        principale_.reset();
        Form1 = ancienForm1_;
        Screen::ImposerPourTests(std::nullopt);
        JournalBoites::Instance().Vider();
    }

    // Opens the viewer modelessly on a topic, as the main window's commands do.
    void Ouvrir(const char* sujet) {
        Form1->SujetAide = QString::fromUtf8(sujet);
        visionneuse->Show();
        QApplication::processEvents();
    }

    void Fermer() {
        visionneuse->Close();
        QApplication::processEvents();
    }

    QString Texte() const { return visionneuse->RichEditaide->document()->toPlainText(); }

    DossierDeTravail dossier;
    TOKBottomDlg1* visionneuse = nullptr;

private:
    std::unique_ptr<TForm1> principale_;
    TForm1* ancienForm1_ = nullptr;
    TOKBottomDlg1* ancienneVisionneuse_ = nullptr;
};
