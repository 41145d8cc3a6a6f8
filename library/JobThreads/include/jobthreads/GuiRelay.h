#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <mutex>

namespace Kestrix::PDF {

// Hands functions from the engine worker to an object of the GUI thread, to run there in the
// order posted. Once detached nothing more is posted; what was posted dies with the object.
class GuiRelay {
public:
    explicit GuiRelay(QObject* target) : m_target(target) {}

    void Post(std::function<void()> function) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_target)
            QMetaObject::invokeMethod(m_target, std::move(function), Qt::QueuedConnection);
    }
    void Detach() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_target = nullptr;
    }

private:
    std::mutex m_lock;
    QObject* m_target;
};

}  // namespace Kestrix::PDF
