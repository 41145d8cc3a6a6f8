#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// How long an independent renderer takes to draw a page of the file now, in milliseconds, or -1.
// A GUI thread that waited on the engine's drawing would stall for about that long; taken on the
// same machine under the same load, it is the scale that the thread's stalls are judged against.
inline qint64 MutoolDrawMs(const QString& pdf, int page) {
    QProcess mutool;
    QElapsedTimer clock;
    clock.start();
    mutool.start("mutool",
                 {"draw", "-q", "-F", "pgm", "-o", "/dev/null", pdf, QString::number(page)});
    if (!mutool.waitForFinished(120000) || mutool.exitCode() != 0) return -1;
    return clock.elapsed();
}
