/*
 * Keeps the owner count inside the object: it starts at zero, and the release that takes it from 1
 * to 0 deletes the object, so it must come from new.
 */
#pragma once

#include <atomic>

namespace Kestrix {

// Base of objects shared through boost::intrusive_ptr; the count is thread-safe.
class IRefCountable {
public:
    IRefCountable() = default;
    IRefCountable(const IRefCountable&) = delete;
    IRefCountable& operator=(const IRefCountable&) = delete;

    friend void intrusive_ptr_add_ref(const IRefCountable* object) {
        object->m_refCount.fetch_add(1, std::memory_order_relaxed);
    }

    friend void intrusive_ptr_release(const IRefCountable* object) {
        // Acquire-release ordering makes other owners' earlier writes visible before the deletion.
        if (object->m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
    }

protected:
    virtual ~IRefCountable() = default;

private:
    mutable std::atomic<long> m_refCount{0};
};

}  // namespace Kestrix
