#pragma once

#include <QStringList>

namespace Kestrix::PDF {

// Builds the running application, runs its event loop and tears it down in reverse order;
// returns the event loop's exit code. Exceptions reach the caller after everything built so far
// is destroyed.
int RunApplication(int& argc, char** argv);

// The file named first on the command line, by its absolute path, when it is an existing regular
// file, else empty.
QString CommandLineFile(const QStringList& arguments);

}  // namespace Kestrix::PDF
