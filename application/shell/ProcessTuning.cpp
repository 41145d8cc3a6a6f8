#include "ProcessTuning.h"

#include <QByteArray>
#include <QtGlobal>

namespace Kestrix::PDF {

namespace {
// Calls after which the QML engine compiles a function to machine code: each compilation changes
// a page's protection twice, and most functions run at start-up are called a few times only.
constexpr char kJitCallThreshold[] = "50";
}  // namespace

void ApplyProcessTuning() {
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD"))
        qputenv("QV4_JIT_CALL_THRESHOLD", QByteArray(kJitCallThreshold));
}

}  // namespace Kestrix::PDF
