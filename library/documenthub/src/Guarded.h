#pragma once

#include <glog/logging.h>

#include <exception>

namespace Kestrix::PDF {

// Runs a worker body so that no engine failure reaches the caller's thread: the failure is
// logged and the result built from `fallback` (nothing for a body without result) comes back.
template <class Body, class... Fallback>
auto Guarded(const char* operation, Body body, Fallback... fallback) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& error) {
        LOG(ERROR) << operation << " failed: " << error.what();
    } catch (...) {
        LOG(ERROR) << operation << " failed with an unknown error";
    }
    return decltype(body())(fallback...);
}

}  // namespace Kestrix::PDF
