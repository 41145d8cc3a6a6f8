/*
 * Sets up the environment and command line for a run of the program inside the test process, and
 * holds the application used for fixtures.
 */
#include "ProgramRun.h"

#include <QByteArrayList>
#include <QTemporaryDir>
#include <utility>

#include "StartUp.h"

namespace FolvexEndToEnd {

// Qt keeps references to both arguments, so they are members that outlive the application.
FixtureApplication::FixtureApplication()
    : m_application(std::make_unique<QGuiApplication>(m_argc, m_argv)) {}

FixtureApplication::~FixtureApplication() = default;

int RunProgram(const QTemporaryDir& home, const QString& file) {
    const std::pair<const char*, QString> environment[] = {
        {"HOME", home.path()},
        {"XDG_CONFIG_HOME", home.filePath("config")},
        {"XDG_DATA_HOME", home.filePath("data")},
        {"QT_QUICK_BACKEND", "software"}};
    // Set before the start, because Qt and the program read them while starting.
    for (const auto& [name, value] : environment) qputenv(name, value.toLocal8Bit());
    QByteArrayList arguments{"folvex"};
    if (!file.isEmpty()) arguments << file.toLocal8Bit();
    std::vector<char*> argv;
    // These pointers lead into the byte arrays, so the list must stay unchanged until the program
    // returns.
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = arguments.size();
    return Kestrix::PDF::RunApplication(argc, argv.data());
}

}  // namespace FolvexEndToEnd
