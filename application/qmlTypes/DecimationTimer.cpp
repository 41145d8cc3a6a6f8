/*
 * Runs callbacks from Qt's own timer events. Each handle keys a record with its callback, interval
 * and current Qt timer id, where 0 means stopped. Starting and stopping change only that id, so a
 * stopped timer keeps its record and can be started again until destroyTimer erases it.
 */
#include "DecimationTimer.h"

#include <QTimerEvent>

namespace Kestrix::PDF {

namespace {
std::uintptr_t number(TimerId id) {
    return reinterpret_cast<std::uintptr_t>(id);
}
}  // namespace

DecimationTimer::~DecimationTimer() {
    for (auto& [handle, record] : m_timers)
        if (record.qtTimerId != 0) killTimer(record.qtTimerId);
    m_timers.clear();
}

TimerId DecimationTimer::createTimerId() {
    // Incremented before use, so no handle is null, and numbers are not reused after a timer is
    // destroyed.
    static std::uintptr_t counter = 0;
    return reinterpret_cast<TimerId>(++counter);
}

TimerId DecimationTimer::create(int intervalMs, Callback callback, bool cycled) {
    if (!callback) return nullptr;
    const TimerId id = createTimerId();
    // The record must be in the map before startTimer, which looks it up by handle and starts it
    // because its Qt id is 0.
    m_timers[number(id)] = Record{0, std::move(callback), intervalMs, cycled};
    startTimer(id);
    return id;
}

TimerId DecimationTimer::startSingleTimer(int intervalMs, Callback callback) {
    return create(intervalMs, std::move(callback), false);
}

TimerId DecimationTimer::startCycledTimer(int intervalMs, Callback callback) {
    return create(intervalMs, std::move(callback), true);
}

void DecimationTimer::startTimer(TimerId id) {
    const auto found = m_timers.find(number(id));
    if (found == m_timers.end() || found->second.qtTimerId != 0) return;
    // The qualifier is needed because this class's own startTimer hides the one in QObject.
    found->second.qtTimerId = QObject::startTimer(found->second.intervalMs, Qt::CoarseTimer);
}

void DecimationTimer::stopTimer(TimerId id) {
    const auto found = m_timers.find(number(id));
    if (found == m_timers.end() || found->second.qtTimerId == 0) return;
    killTimer(found->second.qtTimerId);
    found->second.qtTimerId = 0;
}

void DecimationTimer::restartTimer(TimerId id) {
    stopTimer(id);
    startTimer(id);
}

void DecimationTimer::destroyTimer(TimerId id) {
    stopTimer(id);
    m_timers.erase(number(id));
}

void DecimationTimer::timerEvent(QTimerEvent* event) {
    for (auto& [handle, record] : m_timers) {
        if (record.qtTimerId != event->timerId()) continue;
        const TimerId id = reinterpret_cast<TimerId>(handle);
        const bool cycled = record.cycled;
        // The callback may destroy or restart its own timer: look the record up again after.
        const Callback callback = record.callback;
        if (callback) callback();
        if (!cycled) stopTimer(id);
        // Leaves the loop at once: the callback may have erased this record, which would make the
        // loop's iterator invalid.
        return;
    }
}

}  // namespace Kestrix::PDF
