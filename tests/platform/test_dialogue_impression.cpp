#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <functional>
#include <ostream>

#include "platform/dialogs.h"
#include "platform/printer.h"
#include "support/sousprocessus.h"
#include "support/spouleur.h"

// The real print dialog, as the user gets it, on a private spooler or with
// none: it offers the printer and its settings, and no choice of pages (range,
// list, odd or even, selection, current page) and no printing to a file, in
// itself or in its printer properties.

namespace {

constexpr const char* NomFile = "essai";

QString TexteDe(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().remove('&');
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList articles;
        for (int i = 0; i < c->count(); ++i) articles << c->itemText(i);
        return articles.join('|');
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->placeholderText();
    return {};
}

// A control that chooses pages or a file: by Qt's own names for them, and by
// their texts (French, or English where a translation is missing) in case a
// Qt upgrade renames them.
bool ChoixDePagesOuDeFichier(QWidget* w) {
    const bool controle = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                          qobject_cast<QAbstractSpinBox*>(w) ||
                          (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
    if (!controle) return false;
    static const QStringList noms = {"printRange",     "from",           "to",           "pagesRadioButton",
                                     "pagesLineEdit",  "printCurrentPage", "printSelection", "pageSetCombo",
                                     "filename",       "fileBrowser"};
    if (noms.contains(w->objectName())) return true;
    static const QRegularExpression textes(
        R"(^(pages|pages de|pages from|page courante|current page|sélection|selection)$|fichier|to file|)"
        R"(pages (im)?paires|(odd|even) pages)",
        QRegularExpression::CaseInsensitiveOption);
    return textes.match(TexteDe(w)).hasMatch();
}

QString Decrire(QWidget* w) {
    return QStringLiteral("%1#%2 '%3'").arg(w->metaObject()->className(), w->objectName(), TexteDe(w));
}

// Every widget the user can reach in this window, shown and enabled: each tab
// of each tab widget is brought forward in turn.
QList<QWidget*> Atteignables(QWidget& fenetre) {
    QList<QWidget*> trouves;
    auto relever = [&] {
        for (QWidget* w : fenetre.findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && !trouves.contains(w)) trouves << w;
        }
    };
    relever();
    for (QTabWidget* onglets : fenetre.findChildren<QTabWidget*>()) {
        const int courant = onglets->currentIndex();
        for (int i = 0; i < onglets->count(); ++i) {
            if (!onglets->isTabEnabled(i)) continue;
            onglets->setCurrentIndex(i);
            relever();
        }
        onglets->setCurrentIndex(courant);
    }
    return trouves;
}

QStringList ChoixOfferts(QWidget& fenetre) {
    QStringList trouves;
    for (QWidget* w : Atteignables(fenetre)) {
        if (ChoixDePagesOuDeFichier(w)) trouves << Decrire(w);
    }
    return trouves;
}

QPushButton* BoutonDuRole(QWidget& fenetre, QDialogButtonBox::ButtonRole role) {
    for (auto* boite : fenetre.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : boite->buttons()) {
            if (boite->buttonRole(b) == role) return qobject_cast<QPushButton*>(b);
        }
    }
    return nullptr;
}

// Unfolds the dialog's "Options" part, folded when it opens.
void Deplier(QPrintDialog& d) {
    if (QPushButton* options = BoutonDuRole(d, QDialogButtonBox::ResetRole)) options->click();
}

// Drives the dialog while it is modal: `principal` runs on the print dialog,
// then its "Propriétés" button is pressed and `proprietes` runs on the printer
// properties; each returns with its window answered. Nothing left hanging if
// a window never comes.
class Pilote {
public:
    std::function<void(QPrintDialog&)> avantProprietes;
    std::function<void(QDialog&)> proprietes;
    std::function<void(QPrintDialog&)> apresProprietes;
    bool principalVu = false, proprietesVues = false;

    Pilote() {
        chrono_.start();
        QObject::connect(&sonde_, &QTimer::timeout, [this] { Sonder(); });
        sonde_.start(10);
    }

private:
    void Sonder() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialogue = qobject_cast<QPrintDialog*>(modal);
        if (chrono_.elapsed() > 20000) {
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        if (dialogue && !principalVu) {
            principalVu = true;
            Deplier(*dialogue);
            avantProprietes(*dialogue);
            auto* bouton = dialogue->findChild<QPushButton*>(QStringLiteral("properties"));
            if (!bouton || !bouton->isVisible() || !bouton->isEnabled()) {
                dialogue->reject();
                return;
            }
            // Its own modal loop: pressed from the event loop, not from here.
            QMetaObject::invokeMethod(bouton, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (principalVu && !proprietesVues && modal && !dialogue && qobject_cast<QDialog*>(modal)) {
            proprietesVues = true;
            proprietes(*qobject_cast<QDialog*>(modal));
        } else if (dialogue && proprietesVues) {
            sonde_.stop();
            apresProprietes(*dialogue);
        }
    }
    QTimer sonde_;
    QElapsedTimer chrono_;
};

QStringList NomsDesArticles(const QComboBox& c) {
    QStringList noms;
    for (int i = 0; i < c.count(); ++i) noms << c.itemText(i);
    return noms;
}

struct CasDialogue {
    const char* nom;
    bool spouleur;  // a private spooler with one queue, or no spooler at all
};

void PrintTo(const CasDialogue& cas, std::ostream* os) { *os << cas.nom; }

class DialogueImpressionReel : public ::testing::TestWithParam<CasDialogue> {};

void VerifierLeDialogue(bool spouleur) {
    const RepondeurBoite ancien = DefinirRepondeur({});
    QStringList offerts, imprimantes, reglages;
    bool choixImprimante = false;
    Pilote pilote;
    pilote.avantProprietes = [&](QPrintDialog& d) {
        offerts << ChoixOfferts(d);
        for (auto* c : d.findChildren<QComboBox*>()) {
            if (c->isVisible() && c->isEnabled() && NomsDesArticles(*c) == QPrinterInfo::availablePrinterNames()) {
                choixImprimante = true;
                imprimantes = NomsDesArticles(*c);
            }
        }
        QStringList atteints;
        for (QWidget* w : Atteignables(d)) atteints << w->objectName();
        for (const char* nom : {"copies", "collate", "reverse", "noDuplex", "properties"}) {
            if (!atteints.contains(nom)) reglages << nom;
        }
    };
    pilote.proprietes = [&](QDialog& p) {
        offerts << ChoixOfferts(p);
        p.reject();
    };
    pilote.apresProprietes = [](QPrintDialog& d) { d.reject(); };

    if (spouleur) {
        EXPECT_FALSE(TPrintDialog().Execute());
    } else {
        EXPECT_EQ(MontrerDialogueImpression(), ReponseBoite::Annuler);
    }
    DefinirRepondeur(ancien);

    ASSERT_TRUE(pilote.principalVu);
    EXPECT_TRUE(pilote.proprietesVues) << "the printer properties open";
    EXPECT_TRUE(offerts.isEmpty()) << "offered: " << offerts.join(", ").toStdString();
    EXPECT_TRUE(choixImprimante) << "the printers to choose from";
    EXPECT_EQ(imprimantes, spouleur ? QStringList{NomFile} : QStringList{});
    EXPECT_TRUE(reglages.isEmpty()) << "settings no longer offered: " << reglages.join(", ").toStdString();
}

TEST_P(DialogueImpressionReel, NiChoixDePagesNiFichier) {
    if (EnSousProcessus()) {
        VerifierLeDialogue(GetParam().spouleur);
        return;
    }
    SpouleurPrive spouleur;
    QTemporaryDir vide;
    QProcessEnvironment env;
    if (GetParam().spouleur) {
        const QString refus = spouleur.Demarrer(NomFile);
        if (!refus.isEmpty()) GTEST_SKIP() << refus.toStdString();
        env.insert("CUPS_SERVER", spouleur.Socket());
    } else {
        env.insert("CUPS_SERVER", vide.filePath("aucun-spouleur.sock"));
    }
    EXPECT_TRUE(ReussiEnSousProcessus(env));
}

INSTANTIATE_TEST_SUITE_P(Spouleurs, DialogueImpressionReel,
                         ::testing::Values(CasDialogue{"AvecUneFile", true}, CasDialogue{"SansSpouleur", false}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The walk sees such controls where Qt shows them: its dialog with every
// option left on, on no printer but the PDF file.
TEST(ReleveDuDialogue, VoitLesChoixDeQt) {
    if (!EnSousProcessus()) {
        QTemporaryDir vide;
        QProcessEnvironment env;
        env.insert("CUPS_SERVER", vide.filePath("aucun-spouleur.sock"));
        EXPECT_TRUE(ReussiEnSousProcessus(env));
        return;
    }
    QPrinter imprimante;
    QPrintDialog d(&imprimante);
    d.setOption(QAbstractPrintDialog::PrintSelection, true);
    d.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    d.open();
    Deplier(d);
    const QStringList offerts = ChoixOfferts(d);
    d.reject();
    for (const char* attendu : {"QComboBox#printers", "#filename", "#fileBrowser", "#printRange", "#printSelection",
                                "#printCurrentPage"}) {
        EXPECT_TRUE(offerts.join(' ').contains(attendu)) << attendu << " in " << offerts.join(", ").toStdString();
    }
}

// Inside the child: settings chosen in the dialog and its printer properties
// become the shared printer's and go with the job to the queue.
constexpr auto OptionsSpouleur = QPrintEngine::PrintEnginePropertyKey(0xfe00);
constexpr const char* Facturation = "classe-3";

void ReglerPuisImprimer() {
    const RepondeurBoite ancien = DefinirRepondeur({});
    Pilote pilote;
    pilote.avantProprietes = [](QPrintDialog& d) {
        if (auto* copies = d.findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(2);
        if (auto* assembler = d.findChild<QAbstractButton*>(QStringLiteral("collate"))) assembler->setChecked(false);
    };
    pilote.proprietes = [](QDialog& p) {
        if (auto* paysage = p.findChild<QAbstractButton*>(QStringLiteral("landscape"))) paysage->click();
        if (auto* facturation = p.findChild<QLineEdit*>(QStringLiteral("jobBillingLineEdit"))) {
            facturation->setText(Facturation);
        }
        if (QPushButton* ok = BoutonDuRole(p, QDialogButtonBox::AcceptRole)) ok->click();
    };
    pilote.apresProprietes = [](QPrintDialog& d) {
        if (QPushButton* imprimer = BoutonDuRole(d, QDialogButtonBox::AcceptRole)) imprimer->click();
        if (d.isVisible()) d.reject();
    };
    const bool confirme = TPrintDialog().Execute();
    DefinirRepondeur(ancien);
    ASSERT_TRUE(pilote.proprietesVues);
    ASSERT_TRUE(confirme);

    TPrinter& p = *Printer();
    QPrinter& qt = p.QtPrinter();
    EXPECT_EQ(qt.printerName(), NomFile);
    EXPECT_EQ(qt.copyCount(), 2);
    EXPECT_FALSE(qt.collateCopies());
    EXPECT_EQ(p.Orientation(), poLandscape);
    EXPECT_EQ(qt.printRange(), QPrinter::AllPages);
    const QStringList options = qt.printEngine()->property(OptionsSpouleur).toStringList();
    EXPECT_TRUE(options.join(' ').contains(QStringLiteral("job-billing %1").arg(Facturation))) << options.join(' ').toStdString();
    for (const char* page : {"page-ranges", "page-set"}) {
        EXPECT_FALSE(options.contains(page)) << options.join(' ').toStdString();
    }

    p.Title = "Essai de reglages";
    p.BeginDoc();
    p.Canvas().TextOut(100, 100, "Reglages");
    p.EndDoc();
}

TEST(DialogueImpressionReglages, JusquALaFile) {
    if (EnSousProcessus()) {
        ReglerPuisImprimer();
        return;
    }
    SpouleurPrive spouleur;
    const QString refus = spouleur.Demarrer(NomFile);
    if (!refus.isEmpty()) GTEST_SKIP() << refus.toStdString();
    ASSERT_TRUE(ReussiEnSousProcessus(spouleur.Environnement()));

    // The spooler works on its own time: wait until the job is done.
    ASSERT_TRUE(spouleur.AttendrePremierTravail());

    QFile journal(spouleur.JournalDesPages());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString lignes = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(lignes.contains(Facturation)) << "the job options of the properties reach the queue:\n"
                                              << lignes.toStdString();
    const auto taille = QRegularExpression(R"re(Page size:\s+([\d.]+) x ([\d.]+))re")
                            .match(Executer("pdfinfo", {spouleur.Sortie()}).sortie);
    ASSERT_TRUE(taille.hasMatch());
    EXPECT_GT(taille.captured(1).toDouble(), taille.captured(2).toDouble()) << "landscape, as chosen";
}

}  // namespace
