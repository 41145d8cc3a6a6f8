#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

namespace Kestrix::PDF {

struct TimerHandle;
// A timer's handle: a number from one program-wide counter (the first is 1); null means none.
using TimerId = TimerHandle*;

// Callback timers on coarse Qt timers, addressed by handle. GUI thread only.
class DecimationTimer : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    DecimationTimer() = default;
    ~DecimationTimer() override;

    // Create and start a timer; an empty callback creates nothing and gives the null handle.
    TimerId startSingleTimer(int intervalMs, Callback callback);
    TimerId startCycledTimer(int intervalMs, Callback callback);

    // Unknown and null handles are ignored by all of these.
    void startTimer(TimerId id);  // a running timer is left alone
    void stopTimer(TimerId id);
    void restartTimer(TimerId id);
    void destroyTimer(TimerId id);

    static TimerId createTimerId();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Record {
        int qtTimerId = 0;
        Callback callback;
        int intervalMs = 0;
        bool cycled = false;
    };
    TimerId create(int intervalMs, Callback callback, bool cycled);

    std::map<std::uintptr_t, Record> m_timers;  // by handle number, so in handle order
};

}  // namespace Kestrix::PDF
