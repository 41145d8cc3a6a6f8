#pragma once

#include <glog/logging.h>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <vector>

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

// What `AllThen` hands on: the answers in request order, or nothing for requests without one.
template <class T>
struct AnswersThen {
    using Type = std::function<void(const std::vector<T>&)>;
};
template <>
struct AnswersThen<void> {
    using Type = std::function<void()>;
};

// FutureThen for several requests: `then` runs once every one is answered, `failed` instead when
// any of them failed.
template <class T>
void AllThen(std::vector<std::future<T>> futures, std::shared_ptr<GuiRelay> relay,
             typename AnswersThen<T>::Type then, std::function<void()> failed) {
    auto pending = std::make_shared<std::vector<std::future<T>>>(std::move(futures));
    BridgeAnswers::Instance().Add(
        [pending](std::chrono::milliseconds time) {
            for (auto& future : *pending) {
                if (future.wait_for(time) != std::future_status::ready) return false;
                time = std::chrono::milliseconds(0);
            }
            return true;
        },
        [pending, relay, then, failed] {
            try {
                if constexpr (std::is_void_v<T>) {
                    for (auto& future : *pending) future.get();
                    relay->Post(then);
                } else {
                    auto values = std::make_shared<std::vector<T>>();
                    for (auto& future : *pending) values->push_back(future.get());
                    relay->Post([then, values] { then(*values); });
                }
            } catch (const std::exception& error) {
                LOG(ERROR) << "Engine request failed: " << error.what();
                relay->Post(failed);
            }
        });
}

// FutureThen for a request without a value.
inline void FutureThen(std::future<void> future, std::shared_ptr<GuiRelay> relay,
                       std::function<void()> then, std::function<void()> failed) {
    std::vector<std::future<void>> one;
    one.push_back(std::move(future));
    AllThen<void>(std::move(one), std::move(relay), std::move(then), std::move(failed));
}

}  // namespace Kestrix::PDF
