#pragma once

#include <deque>
#include <functional>

namespace Kestrix::PDF {

// Runs the page operations of one document one after the other: each starts once the one before
// has finished, answer applied, on the GUI thread. The worker serves requests of different kinds
// in its own order, and each operation is asked against the page numbering the one before it
// leaves, so two operations never overlap. GUI thread only.
class PageOperationQueue {
public:
    // Called by the operation once it is done, at once or from a later answer.
    using Done = std::function<void()>;
    using Operation = std::function<void(Done done)>;

    // Starts `operation` now when nothing is under way, otherwise after what is queued.
    void Add(Operation operation);
    bool IsBusy() const { return m_running; }

private:
    void startNext();

    std::deque<Operation> m_waiting;
    bool m_running = false;
    bool m_starting = false;  // an operation that finished while starting runs the next in a loop
};

}  // namespace Kestrix::PDF
