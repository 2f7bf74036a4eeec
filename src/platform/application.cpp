#include "platform/application.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <chrono>
#include <thread>

#include "platform/dialogs.h"
#include "platform/form.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Windows are hidden, not closed, and the main window decides when the
    // program ends: Qt must not quit when the last visible window goes.
    setQuitOnLastWindowClosed(false);
    QString chemin = applicationFilePath();
    if (chemin.isEmpty() && argc > 0) chemin = QString::fromLocal8Bit(argv[0]);
    titre_ = TitreDepuisExecutable(chemin);
    // The platform's own dialogs (the print dialog among them) speak French
    // like the rest of the program, whatever the system language.
    auto* traduction = new QTranslator(this);
    if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(traduction);
    }
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (session.allowsInteraction()) {
            const bool accord = DemandeFinDeSession();
            session.release();
            if (!accord) session.cancel();
        }
    });
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

QString TApplication::TitreDepuisExecutable(const QString& chemin) {
    QString nom = QFileInfo(chemin).fileName();
    const qsizetype point = nom.indexOf(QLatin1Char('.'));
    if (point >= 0) nom.truncate(point);
    if (nom.isEmpty()) return nom;
    return nom.left(1).toUpper() + nom.mid(1).toLower();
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

void TApplication::EnregistrerFenetre(TForm* fenetre) {
    if (mainForm_ == nullptr) mainForm_ = fenetre;
}

void TApplication::RetirerFenetre(TForm* fenetre) {
    if (mainForm_ == fenetre) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_ == nullptr || terminated_) return;
    mainForm_->Show();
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
    if (mainForm_ == nullptr || !mainForm_->isVisible()) return true;
    mainForm_->Close();
    return !mainForm_->isVisible();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(QStringLiteral("Erreur inconnue"));
    }
    return false;
}

void MessageBeep(unsigned type) {
    (void)type;
    QApplication::beep();
}

void Sleep(unsigned millisecondes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millisecondes));
}
