#pragma once

#include <glog/logging.h>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "jobthreads/GuiRelay.h"
#include "model/BridgeAnswers.h"
#include "model/FutureThen.h"

namespace Kestrix::PDF {

// FutureThen with one handler: it gets the value, or nothing when the request failed (or the
// bridge dropped it). Runs on the GUI thread through the relay; never once it is detached.
template <class T>
void WhenAnswered(std::future<T> future, std::shared_ptr<GuiRelay> relay,
                  std::function<void(const std::optional<T>&)> handle) {
    FutureThen<T>(
        std::move(future), std::move(relay), [handle](const T& value) { handle(value); },
        [handle] { handle(std::nullopt); });
}

// The same for a request that gives no value: whether it ran to its end.
inline void WhenDone(std::future<void> future, std::shared_ptr<GuiRelay> relay,
                     std::function<void(bool)> handle) {
    auto pending = std::make_shared<std::future<void>>(std::move(future));
    BridgeAnswers::Instance().Add(
        [pending](std::chrono::milliseconds time) {
            return pending->wait_for(time) == std::future_status::ready;
        },
        [pending, relay, handle] {
            bool ran = true;
            try {
                pending->get();
            } catch (const std::exception& error) {
                LOG(ERROR) << "Engine request failed: " << error.what();
                ran = false;
            }
            relay->Post([handle, ran] { handle(ran); });
        });
}

}  // namespace Kestrix::PDF
