#pragma once

#include <atomic>

namespace Kestrix::PDF::Pdfium {

// Asks one job's engine work to stop; any thread may call Stop.
class WorkStop {
public:
    void Stop() { m_stopped.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_stopped{false};
};

// While alive, the engine calls made on this thread end soon after `stop` is stopped: they fail
// with an engine error, as a broken page would. Besides the drawing devices, MuPDF runs loops
// that ask nothing (repeating a tiling pattern's cell, mapping a font's CMap range code by
// code); these are stopped too. Scopes nest: a stop of any enclosing scope counts.
class StopScope {
public:
    explicit StopScope(const WorkStop& stop);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

    // Whether the stop of this scope or of an enclosing one was asked.
    bool Stopped() const;

private:
    const WorkStop& m_stop;
    const StopScope* m_outer;
};

}  // namespace Kestrix::PDF::Pdfium
