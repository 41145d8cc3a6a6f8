// Runs the tests on an X server of their own, so that keys arrive as X11 delivers them and the
// window is drawn for real.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BareXServer.h"
#include "FakeContext.h"

QString g_display;

int main(int argc, char* argv[]) {
    BareXServer server;
    if (server.display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    server.UseForProgram();
    // The renderer of machines without OpenGL, which draws no shader effects.
    qputenv("QT_QUICK_BACKEND", "software");
    g_display = server.display();
    QTemporaryDir configDir;
    qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("FolvexTests");
    LoadInterfaceResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
