/*
 * Runs Xvfb, which picks a free display number itself and writes it to standard output, where the
 * constructor reads it.
 */
#include "BareXServer.h"

BareXServer::BareXServer() {
    constexpr int kPatience = 20000;
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                            "-terminate"});
    if (!m_server.waitForStarted()) return;
    while (!m_server.canReadLine() && m_server.waitForReadyRead(kPatience)) {
    }
    // If no line arrived, this leaves a lone ":", which display() turns into an empty string.
    m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
}

BareXServer::~BareXServer() {
    m_server.terminate();
    m_server.waitForFinished();
}

void BareXServer::UseForProgram() const {
    qputenv("DISPLAY", display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
}
