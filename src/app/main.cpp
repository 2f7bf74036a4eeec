#include "forms/Uanalyse.h"
#include "forms/Uaideexperimental.h"
#include "forms/Ukorvanel.h"
#include "forms/Umethregpas.h"
#include "forms/apropos.h"
#include "forms/icone.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(IconeProgramme()));

    // The five windows, each set as its global before its creation handler
    // runs; the first one created is the application's main window.
    Form1 = new TForm1;
    Form1->FormCreate();
    // Then, in this order: Form3, OKBottomDlg1, AboutBox, Form2.
    Form3 = new TForm3;
    Form3->FormCreate();
    OKBottomDlg1 = new TOKBottomDlg1;
    OKBottomDlg1->FormCreate();
    AboutBox = new TAboutBox;
    AboutBox->FormCreate();
    Form2 = new TForm2;
    Form2->FormCreate();

    Application->Run();

    delete Form1;
    return 0;
}
