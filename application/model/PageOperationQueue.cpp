#include "model/PageOperationQueue.h"

#include <memory>

namespace Kestrix::PDF {

void PageOperationQueue::Add(Operation operation) {
    m_waiting.push_back(std::move(operation));
    if (!m_running) startNext();
}

void PageOperationQueue::startNext() {
    if (m_starting) return;  // the loop below goes on with it
    m_starting = true;
    while (!m_waiting.empty() && !m_running) {
        Operation operation = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = true;
        // Only the first call counts: an operation must not finish twice.
        auto finished = std::make_shared<bool>(false);
        operation([this, finished] {
            if (*finished) return;
            *finished = true;
            m_running = false;
            startNext();
        });
    }
    m_starting = false;
}

}  // namespace Kestrix::PDF
