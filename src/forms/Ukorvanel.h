#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <cstdint>

#include "core/simulation.h"
#include "platform/chart.h"
#include "platform/form.h"
#include "platform/gauge.h"
#include "platform/printer.h"

class QAction;
class QMenu;
class QMenuBar;

// The main window: settings, start and stop, the four gauges, the main chart
// and the menus. It owns the run record and the run settings (Simulateur) for
// the life of the process; the other windows read them through Form1.
class TForm1 : public TForm, public Simulateur {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Chart column.
    QFrame* Panel1 = nullptr;
    QFrame* ToolBar1 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "impr"
    QPushButton* BitBtn1 = nullptr;  // "dézoom"
    QPushButton* Button9 = nullptr;  // "0 absolu"
    QPushButton* Button7 = nullptr;  // "?souris"
    TChart* Chart1 = nullptr;
    TFastLineSeries* Series1 = nullptr;   // setpoint
    TFastLineSeries* Series2 = nullptr;   // feedback
    TFastLineSeries* Series3 = nullptr;   // mean line
    TFastLineSeries* Series15 = nullptr;  // vertical line through the origin
    TFastLineSeries* Series17 = nullptr;  // horizontal line through the origin
    QLabel* Label10 = nullptr;
    QLabel* Label15 = nullptr;  // relative readout

    // Gauge column.
    QFrame* Panel2 = nullptr;
    QLabel* Panel7 = nullptr;
    QFrame* Panel8 = nullptr;
    QLabel* Label11 = nullptr;
    TGauge* Gauge3 = nullptr;
    TGauge* Gauge4 = nullptr;
    QLabel* Label12 = nullptr;
    QFrame* Panel9 = nullptr;
    TGauge* Gauge1 = nullptr;
    TGauge* Gauge2 = nullptr;

    // Settings column.
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QLabel* Panel10 = nullptr;
    QFrame* ToolBar2 = nullptr;
    QPushButton* Button1 = nullptr;  // "Echelon"
    QPushButton* Button2 = nullptr;  // "Sinusoïde"
    QPushButton* Button3 = nullptr;  // "Triangle"
    QPushButton* Button4 = nullptr;  // "Carré"
    QLabel* Panel15 = nullptr;       // the chosen shape; its text is the caption
    QFrame* Panel14 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QFrame* Panel11 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLabel* freq = nullptr;
    QLineEdit* Edit4 = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* Panel13 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Panel6 = nullptr;
    QLabel* Panel12 = nullptr;
    QFrame* ToolBar3 = nullptr;
    QPushButton* Button5 = nullptr;  // "Début"
    QPushButton* Button6 = nullptr;  // "Fin"
    QLabel* Label16 = nullptr;       // regulation type
    QLabel* Label1 = nullptr;        // state of the run
    QLabel* Label8 = nullptr;        // inertia
    QLabel* Label9 = nullptr;        // loop mode

    TPrintDialog PrintDialog1;

    // Menu bar items and their entries.
    QMenuBar* MainMenu1 = nullptr;
    QAction* fichier1 = nullptr;
    QAction* quitter1 = nullptr;
    QAction* typedergulation1 = nullptr;
    QAction* vitessesystmenaturellementstable1 = nullptr;
    QAction* positionsystmenaturellementinstable1 = nullptr;
    QAction* boucle1 = nullptr;
    QAction* ouverte1 = nullptr;
    QAction* ferme1 = nullptr;
    QAction* inertie1 = nullptr;
    QAction* faible1 = nullptr;
    QAction* moyenne1 = nullptr;
    QAction* forte1 = nullptr;
    QAction* analyse1 = nullptr;
    QAction* Mthodederglage1 = nullptr;
    QAction* Aide1 = nullptr;
    QAction* Miseenoeuvredulogiciel1 = nullptr;
    QAction* Choixdutypedergulation1 = nullptr;
    QAction* Apropos1 = nullptr;

    // Fields of the window.
    std::int32_t Arret = 0;    // stop flag: 1 when no run goes on or a stop was asked
    std::int32_t Attente = 0;  // pause after each step, ms
    double ZeroX = 0;          // readout origin, seconds
    double ZeroY = 0;          // readout origin, volts
    QString SujetAide;         // help topic, written before the help viewer opens

    // Creation, layout, close.
    void FormCreate();
    void FormPaint();
    void FormCloseQuery(bool& CanClose) override;
    // Places and sizes the window on the desktop's work area.
    void PlacerDansZoneTravail();
    QWidget* ZoneClient() const { return client_; }

    // Run.
    void demregClick();
    void arretregClick();
    void Reguler();
    void LireCorrecteurs();
    void LireConsigne();

    // Mode menus and setpoint shapes.
    void vitessesystmenaturellementstable1Click();
    void positionsystmenaturellementinstable1Click();
    void ouverte1Click();
    void ferme1Click();
    void faible1Click();
    void moyenne1Click();
    void forte1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void quitter1Click();

    // Main chart.
    void TracerGraphe();
    void BitBtn1Click();
    void Chart1DblClick();
    void Button9Click();
    void Chart1MouseMove(int X, int Y);

    // Print-out.
    void BitBtn2Click();
    QString LigneParametres() const;

    // Opening of the other windows.
    void analyse1Click();
    void Mthodederglage1Click();
    void Miseenoeuvredulogiciel1Click();
    void Choixdutypedergulation1Click();
    void Apropos1Click();
    void Button7Click();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class Client;
    friend class Client;

    void ConstruireColonneGraphe();
    void ConstruireColonneJauges();
    void ConstruireColonneReglages();
    void ConstruireMenu();
    void Relier();
    void AlignerEnfants();
    void ActiverControlesDuRun(bool actif);
    void PoserLecture(const QString& texte);

    QWidget* client_ = nullptr;
    QSize bordsPlaces_{-1, -1};  // the frame's borders when last placed
};

extern TForm1* Form1;
