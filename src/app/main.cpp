#include <QIcon>

#include "forms/demarrage.h"
#include "forms/icone.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(IconeProgramme()));
    CreerLesFenetres();
    Application->Run();
    // The application destroys the five windows as it ends.
    return 0;
}
