#pragma once

namespace Kestrix::PDF {

// Keeps the QML engine off system calls that change memory protection while the program starts.
// Where such a change is dear (virtual machines, where each one waits for the other processors)
// they took more of the start than the work itself. A setting the user gave in the environment
// wins. Call before the QML engine exists.
void ApplyProcessTuning();

}  // namespace Kestrix::PDF
