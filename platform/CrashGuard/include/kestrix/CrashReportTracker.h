#pragma once

namespace Kestrix {

// Writes a stack trace to the log when the program dies of a fatal signal. Nothing is sent
// anywhere.
struct CrashReportTracker {
    static void Initialize();
};

}  // namespace Kestrix
