#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/form.h"

class QKeyEvent;

// The about box: the program's kind, version and whom to write to.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Credit = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;

    void FormCreate();

protected:
    // Enter presses the default button wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TAboutBox* AboutBox;
