#include "model/SerialSteps.h"

#include <glog/logging.h>

namespace Kestrix::PDF {

void SerialSteps::Add(Step step) {
    m_waiting.push_back(std::move(step));
    RunWaiting();
}

void SerialSteps::RunWaiting() {
    // A step that finishes at once returns here rather than starting the next one itself, so
    // that a long row of such steps does not nest.
    if (m_inRunLoop) return;
    m_inRunLoop = true;
    while (!m_running && !m_waiting.empty()) {
        Step step = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = true;
        auto called = std::make_shared<bool>(false);
        step([self = std::weak_ptr<SerialSteps*>(m_self), called] {
            const auto owner = self.lock();
            if (!owner) return;
            if (*called) {
                LOG(ERROR) << "A step reported its end twice";
                return;
            }
            *called = true;
            (*owner)->Finished();
        });
    }
    m_inRunLoop = false;
}

void SerialSteps::Finished() {
    m_running = false;
    RunWaiting();
}

}  // namespace Kestrix::PDF
