#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "jobthreads/GuiRelay.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

// ThenOnGui with one handler: it gets the value, or nothing when the request failed (or the
// bridge dropped it). Runs on the GUI thread through the relay; never once it is detached.
template <class T>
void WhenAnswered(BridgeFuture<T> future, std::shared_ptr<GuiRelay> relay,
                  std::function<void(const std::optional<T>&)> handle) {
    ThenOnGui<T>(
        std::move(future), std::move(relay), [handle](const T& value) { handle(value); },
        [handle] { handle(std::nullopt); });
}

// The same for a request that gives no value: whether it ran to its end.
inline void WhenDone(BridgeFuture<void> future, std::shared_ptr<GuiRelay> relay,
                     std::function<void(bool)> handle) {
    ThenOnGui(
        std::move(future), std::move(relay), [handle] { handle(true); },
        [handle] { handle(false); });
}

}  // namespace Kestrix::PDF
