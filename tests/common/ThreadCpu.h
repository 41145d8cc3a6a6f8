#pragma once

#include <sys/resource.h>

#include <QtGlobal>

// CPU time the process has spent in threads other than the calling one, in milliseconds. Where
// one worker thread is the only other one with work, its growth tells that the worker is busy,
// however slowly a loaded machine lets it run.
inline qint64 OtherThreadsCpuMs() {
    rusage process{};
    rusage thread{};
    getrusage(RUSAGE_SELF, &process);
    getrusage(RUSAGE_THREAD, &thread);
    const auto ms = [](const rusage& usage) {
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * qint64(1000) +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    };
    return ms(process) - ms(thread);
}
