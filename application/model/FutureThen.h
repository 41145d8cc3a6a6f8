#pragma once

#include <glog/logging.h>

#include <exception>
#include <functional>
#include <future>
#include <memory>

#include "jobthreads/GuiRelay.h"
#include "model/BridgeAnswers.h"

namespace Kestrix::PDF {

// Hands a bridge future's value to `then` on the GUI thread once the worker has it, so the GUI
// thread never waits behind a long render. A failure goes to `failed` instead. Nothing runs
// once the relay is detached.
template <class T>
void FutureThen(std::future<T> future, std::shared_ptr<GuiRelay> relay,
                std::function<void(const T&)> then, std::function<void()> failed) {
    auto pending = std::make_shared<std::future<T>>(std::move(future));
    BridgeAnswers::Instance().Add(
        [pending](std::chrono::milliseconds time) {
            return pending->wait_for(time) == std::future_status::ready;
        },
        [pending, relay, then, failed] {
            try {
                auto value = std::make_shared<T>(pending->get());
                relay->Post([then, value] { then(*value); });
            } catch (const std::exception& error) {
                LOG(ERROR) << "Engine request failed: " << error.what();
                relay->Post(failed);
            }
        });
}

}  // namespace Kestrix::PDF
