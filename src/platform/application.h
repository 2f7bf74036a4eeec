#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <vector>

// The application object: title, default error box, waiting-message handling.
// No exception leaves Qt's event handling: notify() hands every error raised in
// a handler to ShowException, and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The executable's name without folder, cut at the first ".", its first
    // letter as it stands and every later one in lower case ("asservissement").
    static QString TitreDepuisExecutable(const QString& chemin);
    QString Title() const;

    // The default error box: the message (a full stop appended when its last
    // character sorts after "."), the title as caption, error icon, one "OK".
    void ShowException(const std::exception& e);
    void ShowException(const QString& message);
    static QString TexteErreur(const QString& message);

    // Handles every waiting event, handlers included, then returns.
    void ProcessMessages();

    // The first window registered becomes the main window; closing it ends the
    // message loop once the current handler has returned.
    void EnregistrerFenetre(QWidget* fenetre);
    void RetirerFenetre(QWidget* fenetre);  // a destroyed window; the next one registered may become main
    QWidget* MainForm() const;

    // Creates a window owned by the application: the reference is set as soon
    // as the window exists, then its creation handler runs.
    template <typename Fenetre>
    void CreateForm(Fenetre*& reference) {
        reference = new Fenetre;
        Fenetre* creee = reference;
        possedees_.push_back({creee, [&reference, creee] {
                                  if (reference == creee) reference = nullptr;
                              }});
        reference->FormCreate();
    }
    // Destroys the windows made by CreateForm, the last created first, and
    // clears their references; the application does it when it ends.
    void DetruireFenetres();
    void Run();  // shows the main window, runs the loop until it closes
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The system asks whether the session may end (log-off, shut-down): the
    // main window is asked to close, its close query deciding.
    bool DemandeFinDeSession();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct FenetrePossedee {
        QPointer<QWidget> fenetre;
        std::function<void()> oublierReference;
    };
    std::vector<FenetrePossedee> possedees_;
    bool terminated_ = false;
    bool enBoucle_ = false;  // inside Run's exec()
};

extern TApplication* Application;

// The system beep (the argument is the sound type, 0 for the default sound).
void MessageBeep(unsigned type);
// Pause of the calling thread, in milliseconds.
void Sleep(unsigned millisecondes);
