#pragma once

#include <glog/logging.h>

#include <exception>
#include <future>
#include <optional>

namespace Kestrix::PDF {

// The value of a bridge future waited on at once. An exception in the task (or a task dropped
// by the bridge) must not escape into Qt's event loop from a QML call: it is logged and the
// caller gets no value.
template <class T>
std::optional<T> WaitFor(std::future<T> future, const char* what) {
    try {
        return future.get();
    } catch (const std::exception& error) {
        LOG(ERROR) << what << " failed: " << error.what();
    } catch (...) {
        LOG(ERROR) << what << " failed";
    }
    return std::nullopt;
}

// The same for a task that gives no value: whether it ran to its end.
inline bool WaitFor(std::future<void> future, const char* what) {
    auto done = std::async(std::launch::deferred, [pending = std::move(future)]() mutable {
        pending.get();
        return true;
    });
    return WaitFor(std::move(done), what).has_value();
}

}  // namespace Kestrix::PDF
