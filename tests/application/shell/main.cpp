/*
 * Prepares a temporary home with its own settings, data, resources and tools folders, then builds
 * the single application object and runs all tests inside it. The environment variables and files
 * have to be in place before the application is constructed, since it starts up from them.
 */
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FolvexApplication.h"
#include "ShellEnvironment.h"

namespace {
// Filled at the start of main; the strings are empty until then, so static initializers must not
// read them.
ShellEnvironment g_environment;

void writeFile(const QString& path, const QByteArray& text) {
    // The parent folder is created first because opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// Stands in for the desktop's tool: FAKE_XDG_MIME=write records the association the way the
// real tool does, =fail fails, anything else succeeds without doing anything.
const char* const FAKE_XDG_MIME =
    "#!/bin/sh\n"
    "case \"$FAKE_XDG_MIME\" in\n"
    "  write) printf '[Default Applications]\\n%s=%s;\\n' \"$3\" \"$2\" "
    "> \"$XDG_CONFIG_HOME/mimeapps.list\" ;;\n"
    "  fail) exit 1 ;;\n"
    "esac\n";
}  // namespace

const ShellEnvironment& TestEnvironment() {
    return g_environment;
}

// One application object for the process, in a temporary home with its own resources folder.
int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    // Declared before the application and so destroyed after it, which keeps the folders there
    // while the application shuts down.
    QTemporaryDir root;
    g_environment = {root.path(), root.filePath("config"), root.filePath("data"),
                     root.filePath("resources"), root.filePath("tools")};
    qputenv("HOME", root.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", g_environment.configHome.toUtf8());
    qputenv("XDG_DATA_HOME", g_environment.dataHome.toUtf8());
    qputenv("XDG_DATA_DIRS", root.filePath("nowhere").toUtf8());
    qputenv("FOLVEX_RESOURCES_DIR", g_environment.resources.toUtf8());
    // The fake tool comes first so that it hides a real xdg-mime, while the rest of PATH stays
    // usable.
    qputenv("PATH", (g_environment.tools + ":" + qgetenv("PATH")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    writeFile(g_environment.resources + "/FolvexCustom.ini",
              "[Product]\nProductName=Folvex\nOrganization=Kestrix\nVersion=7\n");
    writeFile(g_environment.resources + "/languages/Folvex_de_DE.qm", "");
    writeFile(g_environment.tools + "/xdg-mime", FAKE_XDG_MIME);
    // A newly written file is not executable, and the shell script has to be.
    QFile::setPermissions(g_environment.tools + "/xdg-mime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Kestrix::PDF::FolvexApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
