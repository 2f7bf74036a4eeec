#include "platform/application.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/contexte.h"
#include "platform/dialogs.h"
#include "platform/garde.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Windows are hidden, not closed, and the main window decides when the
    // program ends: Qt must not quit when the last visible window goes.
    setQuitOnLastWindowClosed(false);
    QString chemin = applicationFilePath();
    if (chemin.isEmpty() && argc > 0) chemin = QString::fromLocal8Bit(argv[0]);
    // The title and the main window are kept in the context, where the boxes read them.
    Contexte::DefinirTitre(TitreDepuisExecutable(chemin));
    // The platform's own dialogs (the print dialog among them) speak French
    // like the rest of the program, whatever the system language.
    auto* traduction = new QTranslator(this);
    if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(traduction);
    }
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        Garder([&] {
            if (session.allowsInteraction()) {
                const bool accord = DemandeFinDeSession();
                session.release();
                if (!accord) session.cancel();
            }
        });
    });
}

TApplication::~TApplication() {
    DetruireFenetres();
    if (Application == this) Application = nullptr;
}

void TApplication::DetruireFenetres() {
    while (!possedees_.empty()) {
        FenetrePossedee derniere = std::move(possedees_.back());
        possedees_.pop_back();
        delete derniere.fenetre.data();
        derniere.oublierReference();
    }
}

QString TApplication::TitreDepuisExecutable(const QString& chemin) {
    QString nom = QFileInfo(chemin).fileName();
    const qsizetype point = nom.indexOf(QLatin1Char('.'));
    if (point >= 0) nom.truncate(point);
    if (nom.isEmpty()) return nom;
    return nom.left(1) + nom.mid(1).toLower();
}

QString TApplication::TexteErreur(const QString& message) {
    // The full stop goes after any last character whose code is above it.
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowException(const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
}

void TApplication::ShowException(const QString& message) {
    AfficherBoite({TypeBoite::Erreur, Title(), TexteErreur(message)});
}

void TApplication::ProcessMessages() {
    processEvents(QEventLoop::AllEvents);
    sendPostedEvents();
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString TApplication::Title() const { return Contexte::Titre(); }

QWidget* TApplication::MainForm() const { return Contexte::FenetrePrincipale(); }

void TApplication::EnregistrerFenetre(QWidget* fenetre) {
    if (MainForm() == nullptr) Contexte::DefinirFenetrePrincipale(fenetre);
}

void TApplication::RetirerFenetre(QWidget* fenetre) {
    if (MainForm() == fenetre) Contexte::DefinirFenetrePrincipale(nullptr);
}

void TApplication::Run() {
    QWidget* principale = MainForm();
    if (principale == nullptr || terminated_) return;
    // Showing goes through the window's own setVisible, its showing handler included.
    principale->show();
    principale->raise();
    principale->activateWindow();
    if (terminated_) return;
    enBoucle_ = true;
    exec();
    enBoucle_ = false;
}

void TApplication::Terminate() {
    terminated_ = true;
    // exit() only flags the loops: exec() returns once the handler that asked
    // has returned. Outside Run there is no loop to end.
    if (enBoucle_) exit(0);
}

bool TApplication::DemandeFinDeSession() {
    QWidget* principale = MainForm();
    if (principale == nullptr || !principale->isVisible()) return true;
    principale->close();
    return !principale->isVisible();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The last net: every handler of ours is guarded already.
    bool traite = false;
    Garder([&] { traite = QApplication::notify(receiver, event); });
    return traite;
}

void SignalerErreur(std::exception_ptr erreur) noexcept {
    QString message;
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erreur inconnue");
    }
    try {
        if (Application) {
            Application->ShowException(message);
            return;
        }
    } catch (...) {
    }
    // No box could be shown: the error is at least not lost.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void MessageBeep(unsigned type) {
    (void)type;
    QApplication::beep();
}

void Sleep(unsigned millisecondes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millisecondes));
}
