#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kestrix::Core {

// Registration side of an observer list.
template <class T>
class EventPublisher {
public:
    virtual void RegisterEventHandler(T* handler) = 0;
    virtual void UnregisterEventHandler(T* handler) = 0;
    virtual ~EventPublisher() = default;
};

// Calls observers at once, on the notifying thread.
struct SyncExecutePolicy {
    template <class Call>
    static void Execute(Call&& call) {
        call();
    }
};

// Observers in registration order, without duplicates or nulls; the list does not own them.
// Notifications work on a copy of the list under a recursive call lock, so they never overlap
// and an observer may register, unregister or notify again from inside its own call.
// Once UnregisterEventHandler returns, the observer is not called again: it waits for a
// notification under way on another thread to finish before returning.
template <class T, class Policy = SyncExecutePolicy>
class EventHandlerList : public virtual EventPublisher<T> {
public:
    void RegisterEventHandler(T* handler) override {
        if (!handler) return;
        std::lock_guard<std::recursive_mutex> lock(m_listLock);
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
            m_handlers.push_back(handler);
    }

    void UnregisterEventHandler(T* handler) override {
        if (!handler) return;
        {
            std::lock_guard<std::recursive_mutex> lock(m_listLock);
            m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler),
                             m_handlers.end());
        }
        // Waits out a notification under way elsewhere; re-entrant on the notifying thread.
        std::lock_guard<std::recursive_mutex> drain(m_callLock);
    }

    // Calls `call(handler)` for each observer registered now.
    template <class Call>
    void PerformForEachEventHandler(Call call) {
        std::lock_guard<std::recursive_mutex> calling(m_callLock);
        for (T* handler : snapshot()) {
            if (!isRegistered(handler)) continue;  // unregistered during this notification
            Policy::Execute([&] { call(handler); });
        }
    }

    bool Empty() const {
        std::lock_guard<std::recursive_mutex> lock(m_listLock);
        return m_handlers.empty();
    }

private:
    std::vector<T*> snapshot() const {
        std::lock_guard<std::recursive_mutex> lock(m_listLock);
        return m_handlers;
    }

    bool isRegistered(T* handler) const {
        std::lock_guard<std::recursive_mutex> lock(m_listLock);
        return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end();
    }

    std::vector<T*> m_handlers;
    mutable std::recursive_mutex m_listLock;
    std::recursive_mutex m_callLock;
};

}  // namespace Kestrix::Core
