#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace Kestrix::PDF {

// Actions of the user that finish on a later turn of the event loop (once the engine answered),
// run one after the other in the order asked: a step starts when the one before it has called
// its `done`. A step must call `done` exactly once, at once or later; calls after this object
// went are ignored. GUI thread only.
class SerialSteps {
public:
    using Done = std::function<void()>;
    using Step = std::function<void(Done done)>;

    SerialSteps() = default;
    SerialSteps(const SerialSteps&) = delete;
    SerialSteps& operator=(const SerialSteps&) = delete;

    void Add(Step step);
    // A step runs or waits to run.
    bool IsBusy() const { return m_running || !m_waiting.empty(); }

private:
    void RunWaiting();
    void Finished();

    std::deque<Step> m_waiting;
    bool m_running = false;
    bool m_inRunLoop = false;
    // Expires with this object, so that a late `done` finds out that it is gone.
    std::shared_ptr<SerialSteps*> m_self = std::make_shared<SerialSteps*>(this);
};

}  // namespace Kestrix::PDF
