#pragma once

#include <QElapsedTimer>
#include <QString>

#include "Tools.h"

// How long an independent renderer takes to draw a page of the file now, in milliseconds, or -1.
// A GUI thread that waited on the engine's drawing would stall for about that long; taken on the
// same machine under the same load, it is the scale that the thread's stalls are judged against.
inline qint64 MutoolDrawMs(const QString& pdf, int page) {
    QElapsedTimer clock;
    clock.start();
    const Folvex::Test::ToolResult draw = Folvex::Test::RunTool(
        "mutool",
        {"draw", "-q", "-F", "pgm", "-o", "/dev/null", pdf.toStdString(), std::to_string(page)});
    return draw.exitCode == 0 ? clock.elapsed() : -1;
}
