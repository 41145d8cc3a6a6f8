#pragma once

#include <glog/logging.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "documenthub/BridgeFuture.h"
#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF {

// What ThenOnGui and AllThenOnGui hand answers to: the value (the values in request order), or
// nothing for requests without one.
template <class T>
struct GuiAnswer {
    using Then = std::function<void(const T&)>;
    using AllThen = std::function<void(const std::vector<T>&)>;
};
template <>
struct GuiAnswer<void> {
    using Then = std::function<void()>;
    using AllThen = std::function<void()>;
};

namespace GuiAnswerDetail {

// The answer of a ready future; nothing, logged, when the request threw or was dropped.
template <class T>
std::optional<BridgeAnswer::Stored<T>> Take(BridgeFuture<T>& answer) {
    try {
        if constexpr (std::is_void_v<T>) {
            answer.get();
            return BridgeAnswer::Stored<T>{};
        } else {
            return answer.get();
        }
    } catch (const std::exception& error) {
        LOG(ERROR) << "Engine request failed: " << error.what();
        return std::nullopt;
    }
}

// The answers of several requests as they arrive, in any order and on any thread.
template <class T>
class Gathering {
public:
    explicit Gathering(std::size_t count) : m_answers(count), m_missing(count) {}

    // True when this was the last answer missing.
    bool Store(std::size_t index, std::optional<BridgeAnswer::Stored<T>> answer) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers[index] = std::move(answer);
        return --m_missing == 0;
    }
    // Once all are in: whether every request was answered.
    bool AllAnswered() const {
        for (const auto& answer : m_answers)
            if (!answer) return false;
        return true;
    }
    std::vector<BridgeAnswer::Stored<T>> Values() const {
        std::vector<BridgeAnswer::Stored<T>> values;
        for (const auto& answer : m_answers) values.push_back(*answer);
        return values;
    }

private:
    std::mutex m_lock;
    std::vector<std::optional<BridgeAnswer::Stored<T>>> m_answers;
    std::size_t m_missing;
};

}  // namespace GuiAnswerDetail

// Hands a bridge request's answer to `then` on the GUI thread, or runs `failed` there instead
// when the request threw or was dropped. The thread that stores the answer (the bridge's
// worker) posts through `relay` at once: no thread waits for it. Nothing runs once the relay is
// detached.
template <class T>
void ThenOnGui(BridgeFuture<T> future, std::shared_ptr<GuiRelay> relay,
               typename GuiAnswer<T>::Then then, std::function<void()> failed) {
    future.Then([relay = std::move(relay), then = std::move(then),
                 failed = std::move(failed)](BridgeFuture<T> answer) {
        auto value = GuiAnswerDetail::Take(answer);
        if (!value)
            relay->Post(failed);
        else if constexpr (std::is_void_v<T>)
            relay->Post(then);
        else
            relay->Post([then, value = std::move(*value)] { then(value); });
    });
}

// ThenOnGui for several requests: `then` runs once every one is answered, `failed` instead when
// any of them failed.
template <class T>
void AllThenOnGui(std::vector<BridgeFuture<T>> futures, std::shared_ptr<GuiRelay> relay,
                  typename GuiAnswer<T>::AllThen then, std::function<void()> failed) {
    auto gathering = std::make_shared<GuiAnswerDetail::Gathering<T>>(futures.size());
    const auto finish = [gathering, relay = std::move(relay), then = std::move(then),
                         failed = std::move(failed)] {
        if (!gathering->AllAnswered())
            relay->Post(failed);
        else if constexpr (std::is_void_v<T>)
            relay->Post(then);
        else
            relay->Post([then, values = gathering->Values()] { then(values); });
    };
    if (futures.empty()) return finish();
    for (std::size_t index = 0; index < futures.size(); ++index)
        futures[index].Then([gathering, index, finish](BridgeFuture<T> answer) {
            if (gathering->Store(index, GuiAnswerDetail::Take(answer))) finish();
        });
}

}  // namespace Kestrix::PDF
