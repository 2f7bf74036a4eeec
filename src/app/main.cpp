#include "forms/Ukorvanel.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);

    // The five windows, each set as its global before its creation handler
    // runs; the first one created is the application's main window.
    Form1 = new TForm1;
    Form1->FormCreate();
    // Then, in this order: Form3, OKBottomDlg1, AboutBox, Form2.

    Application->Run();

    delete Form1;
    return 0;
}
