/*
 * Polls the outstanding requests on one thread: run sleeps until Add queues something, waits a
 * short slice on the oldest, then collects whatever is ready and runs it. The queue and both flags
 * are guarded by m_lock, which is released during waits and callbacks.
 */
#include "model/BridgeAnswers.h"

#include <vector>

namespace Kestrix::PDF {

namespace {
// How long the oldest answer is waited for before all are looked at again: the latest a later
// answer that came first is handed on.
constexpr std::chrono::milliseconds kSlice(2);
}  // namespace

BridgeAnswers& BridgeAnswers::Instance() {
    static BridgeAnswers answers;
    return answers;
}

BridgeAnswers::BridgeAnswers() : m_thread([this] { run(); }) {}

// Answers still pending are dropped, not taken.
BridgeAnswers::~BridgeAnswers() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_added.notify_all();
    m_thread.join();
}

void BridgeAnswers::Add(Wait wait, std::function<void()> take) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.push_back({std::move(wait), std::move(take)});
    }
    m_added.notify_all();
}

void BridgeAnswers::WaitForAll() {
    std::unique_lock<std::mutex> guard(m_lock);
    // Callbacks being run have already left the queue, so an empty queue alone proves nothing;
    // m_taking covers them. A `take` that called this would wait for itself.
    m_taken.wait(guard, [this] { return m_pending.empty() && !m_taking; });
}

void BridgeAnswers::run() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_added.wait(guard, [this] { return m_stop || !m_pending.empty(); });
        if (m_stop) return;
        const Wait oldest = m_pending.front().wait;
        guard.unlock();
        oldest(kSlice);
        guard.lock();
        std::vector<std::function<void()>> ready;
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->wait(std::chrono::milliseconds(0))) {
                ready.push_back(std::move(it->take));
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        m_taking = true;
        guard.unlock();
        // Run unlocked, so a callback may itself call Add.
        for (const auto& take : ready) take();
        guard.lock();
        m_taking = false;
        m_taken.notify_all();
    }
}

}  // namespace Kestrix::PDF
