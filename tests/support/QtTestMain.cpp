#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

// For the leak sanitizer, in every test that may print: libcups keeps a few strings of each
// printer's PPD cache for good, a leak of its own that printing through a real queue runs into.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Tarvenix");
    QApplication::setApplicationName("tasvel");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
