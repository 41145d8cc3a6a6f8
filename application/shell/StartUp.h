#pragma once

#include <QStringList>

namespace Kestrix::PDF {

// Builds the running application, runs its event loop and tears it down in reverse order;
// returns the event loop's exit code. Exceptions reach the caller after everything built so far
// is destroyed.
int RunApplication(int& argc, char** argv);

// The path named first on the command line, made absolute, whatever it names; empty when none
// is named or the first argument is an option.
QString CommandLineFile(const QStringList& arguments);

}  // namespace Kestrix::PDF
