#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Kestrix::PDF {

// Hands functions from the engine worker to an object of the GUI thread, to run there in the
// order posted. Once detached nothing more is posted, and what was posted before does not run;
// what was posted dies with the object too. Owners hold theirs through OwnedRelay.
class GuiRelay {
public:
    explicit GuiRelay(QObject* target) : m_target(target) {}

    // Any thread.
    void Post(std::function<void()> function) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_target) return;
        QMetaObject::invokeMethod(
            m_target,
            [attached = m_attached, function = std::move(function)] {
                if (*attached) function();
            },
            Qt::QueuedConnection);
    }
    // On the target's thread.
    void Detach() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_target = nullptr;
        *m_attached = false;
    }

private:
    std::mutex m_lock;
    QObject* m_target;
    const std::shared_ptr<std::atomic<bool>> m_attached = std::make_shared<std::atomic<bool>>(true);
};

// The relay of the object that holds it: detached when that object goes, so that nothing
// posted through it runs on an object being destroyed or gone. Workers and answers, which may
// outlive the object, keep shared copies.
class OwnedRelay {
public:
    explicit OwnedRelay(QObject* owner) : m_relay(std::make_shared<GuiRelay>(owner)) {}
    ~OwnedRelay() { m_relay->Detach(); }
    OwnedRelay(const OwnedRelay&) = delete;
    OwnedRelay& operator=(const OwnedRelay&) = delete;

    std::shared_ptr<GuiRelay> Share() const { return m_relay; }
    operator std::shared_ptr<GuiRelay>() const { return m_relay; }
    GuiRelay* operator->() const { return m_relay.get(); }

private:
    const std::shared_ptr<GuiRelay> m_relay;
};

}  // namespace Kestrix::PDF
