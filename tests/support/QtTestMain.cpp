/*
 * Test entry point: it creates a QApplication on the offscreen platform unless one is chosen, sets
 * the names settings are kept under, then initialises GoogleMock and runs every test.
 */
#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // A platform set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The same names RawSettings passes, so tests and store reach the same storage.
    QApplication::setOrganizationName("Tarvenix");
    QApplication::setApplicationName("tasvel");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
