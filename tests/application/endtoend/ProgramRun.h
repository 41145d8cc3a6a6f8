#pragma once

#include <QGuiApplication>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace FolvexEndToEnd {

// A short-lived application for drawing fixtures (text needs one) before the program under
// test makes its own.
class FixtureApplication {
public:
    FixtureApplication();
    ~FixtureApplication();

private:
    int m_argc = 1;
    char m_name[8] = "fixture";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

// Runs the whole program in this process with its settings in home, drawing in software;
// a given file is opened at start. Returns the program's exit code.
int RunProgram(const QTemporaryDir& home, const QString& file = {});

}  // namespace FolvexEndToEnd
