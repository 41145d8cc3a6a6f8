#pragma once

#include <QString>

// Folders of the temporary environment the test process runs in.
struct ShellEnvironment {
    QString home;
    QString configHome;
    QString dataHome;
    QString resources;
    QString tools;  // first on PATH; holds the fake xdg-mime
};

const ShellEnvironment& TestEnvironment();
