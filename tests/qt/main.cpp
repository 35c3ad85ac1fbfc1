// The Qt tests run on the offscreen platform with one application and one host for all.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qthost.h"
#include "platform/ui/host.h"
#include "qt/qttesting.h"

namespace {
QtHost* g_host = nullptr;
}

QtHost& TestHost() {
    return *g_host;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QtHost host;
    // The tests answer file dialogs through their widgets, which only Qt's own dialog has.
    host.useDesktopFileDialog = false;
    g_host = &host;
    SetHost(&host);
    return RUN_ALL_TESTS();
}
