#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/application.h"
#include "support/boites.h"

int main(int argc, char** argv) {
    // Tests never need a display; listing the tests at build time runs here too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    JournalBoites::InstallerParDefaut();
    return RUN_ALL_TESTS();
}
