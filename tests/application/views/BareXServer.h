// An X server of a test's own, with no window manager, where nobody hands the focus back to a
// window when another one goes away.
#pragma once

#include <QProcess>
#include <QString>

class BareXServer {
public:
    // Starts the server; runs before the program makes its application object.
    BareXServer();
    ~BareXServer();
    // ":N", or empty when the server did not start.
    QString display() const { return m_display.size() > 1 ? m_display : QString(); }
    // Points the program at this server's display, drawn for real rather than offscreen.
    void UseForProgram() const;

private:
    QProcess m_server;
    QString m_display;
};
