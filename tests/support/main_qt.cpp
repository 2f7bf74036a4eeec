#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/application.h"
#include "support/boites.h"

int main(int argc, char** argv) {
    // Tests never need a display; listing the tests at build time runs here too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Where the tests find the data and the build tree, unless told otherwise.
    if (qEnvironmentVariableIsEmpty("ASSERV_SOURCE_DIR")) {
        qputenv("ASSERV_SOURCE_DIR", ASSERV_SOURCE_DIR_DEFAUT);
    }
    if (qEnvironmentVariableIsEmpty("ASSERV_BINARY_DIR")) {
        qputenv("ASSERV_BINARY_DIR", ASSERV_BINARY_DIR_DEFAUT);
    }
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    JournalBoites::InstallerParDefaut();
    return RUN_ALL_TESTS();
}
