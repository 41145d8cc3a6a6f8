#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/ThenOnGui.h"

namespace Kestrix::PDF::Testing {
namespace {

enum class Outcome { Value, Error, Dropped };

// Answers on a thread of its own, as the bridge's worker does.
void AnswerOnWorker(std::optional<BridgePromise<int>>& promise, Outcome outcome, int value = 0) {
    std::thread([&] {
        if (outcome == Outcome::Value)
            promise->set_value(value);
        else if (outcome == Outcome::Error)
            promise->set_exception(std::make_exception_ptr(std::runtime_error("engine")));
        else
            promise.reset();
    }).join();
}

// What reached the GUI thread, and whether it ran there.
struct Delivered {
    std::vector<int> values;
    int failures = 0;
    bool onGuiThread = true;

    void Note() { onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread(); }
};

// The answer, or the failure of a request that threw or was dropped, reaches the GUI thread
// through the relay; nothing runs before the GUI thread takes it.
TEST(ThenOnGuiTest, AnswerOrFailureRunsOnTheGuiThread) {
    for (const Outcome outcome : {Outcome::Value, Outcome::Error, Outcome::Dropped}) {
        QObject owner;
        OwnedRelay relay(&owner);
        std::optional<BridgePromise<int>> promise(std::in_place);
        Delivered delivered;
        ThenOnGui<int>(
            promise->get_future(), relay,
            [&](const int& value) {
                delivered.Note();
                delivered.values.push_back(value);
            },
            [&] {
                delivered.Note();
                ++delivered.failures;
            });
        AnswerOnWorker(promise, outcome, 5);
        EXPECT_TRUE(delivered.values.empty() && delivered.failures == 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(delivered.values,
                  outcome == Outcome::Value ? std::vector<int>{5} : std::vector<int>{});
        EXPECT_EQ(delivered.failures, outcome == Outcome::Value ? 0 : 1);
        EXPECT_TRUE(delivered.onGuiThread);
    }
}

// An owner gone before its answer arrives, or before the GUI thread took it, hears nothing.
TEST(ThenOnGuiTest, NothingRunsOnceTheRelayIsDetached) {
    for (const bool answerFirst : {false, true}) {
        QObject owner;
        auto relay = std::make_unique<OwnedRelay>(&owner);
        std::optional<BridgePromise<int>> promise(std::in_place);
        int calls = 0;
        ThenOnGui<int>(
            promise->get_future(), *relay, [&](const int&) { ++calls; }, [&] { ++calls; });
        if (answerFirst) AnswerOnWorker(promise, Outcome::Value);
        relay.reset();
        AnswerOnWorker(promise, Outcome::Dropped);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0) << answerFirst;
    }
}

// Several answers arriving in any order are handed on together in request order; one failure
// fails them all, and no request at all is a success.
TEST(ThenOnGuiTest, AllAnswersAreHandedOnTogetherInRequestOrder) {
    const struct {
        std::vector<Outcome> outcomes;
        std::optional<std::vector<int>> values;  // nothing: `failed` runs
    } cases[] = {
        {{Outcome::Value, Outcome::Value, Outcome::Value}, std::vector<int>{0, 1, 2}},
        {{Outcome::Value, Outcome::Dropped, Outcome::Value}, std::nullopt},
        {{Outcome::Error, Outcome::Value}, std::nullopt},
        {{}, std::vector<int>{}},
    };
    for (const auto& c : cases) {
        QObject owner;
        OwnedRelay relay(&owner);
        std::vector<std::optional<BridgePromise<int>>> promises(c.outcomes.size());
        std::vector<BridgeFuture<int>> futures;
        for (auto& promise : promises) futures.push_back(promise.emplace().get_future());
        std::optional<std::vector<int>> handed;
        int failures = 0;
        AllThenOnGui<int>(
            std::move(futures), relay, [&](const std::vector<int>& values) { handed = values; },
            [&] { ++failures; });
        // The last request is answered first.
        for (std::size_t k = c.outcomes.size(); k-- > 0;) {
            AnswerOnWorker(promises[k], c.outcomes[k], static_cast<int>(k));
            if (k > 0) QCoreApplication::processEvents();
            EXPECT_FALSE(handed || failures) << "before the last answer";
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(handed, c.values);
        EXPECT_EQ(failures, c.values ? 0 : 1);
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
