#include "ProcessTuning.h"

#include <malloc.h>

#include <QByteArray>
#include <QtGlobal>

namespace Kestrix::PDF {

namespace {
// Calls after which the QML engine compiles a function to machine code: each compilation changes
// a page's protection twice, and most functions run at start-up are called a few times only.
constexpr char kJitCallThreshold[] = "50";
}  // namespace

void ApplyProcessTuning() {
    // A thread's own allocation arena grows a page at a time, each step a protection change; the
    // shared one grows with brk in large steps.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 1);
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD"))
        qputenv("QV4_JIT_CALL_THRESHOLD", QByteArray(kJitCallThreshold));
}

}  // namespace Kestrix::PDF
