#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kestrix::PDF {

// One thread of the program that waits for the futures of bridge requests, however many are
// outstanding, and hands on each once it is ready. (A thread of a pool per request would take
// the pool's threads from the rest of the program while renders hold the worker.)
class BridgeAnswers {
public:
    // Waits up to the given time for the answer; true once it is there.
    using Wait = std::function<bool(std::chrono::milliseconds)>;

    static BridgeAnswers& Instance();

    // `take` runs on this object's thread once `wait` reports the answer there.
    void Add(Wait wait, std::function<void()> take);
    // Returns once every answer added so far has been taken.
    void WaitForAll();

    ~BridgeAnswers();
    BridgeAnswers(const BridgeAnswers&) = delete;
    BridgeAnswers& operator=(const BridgeAnswers&) = delete;

private:
    struct Pending {
        Wait wait;
        std::function<void()> take;
    };

    BridgeAnswers();
    void run();

    std::mutex m_lock;
    std::condition_variable m_added;
    std::condition_variable m_taken;
    std::deque<Pending> m_pending;
    bool m_taking = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace Kestrix::PDF
