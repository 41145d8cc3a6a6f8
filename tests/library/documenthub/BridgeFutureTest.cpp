#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "HubFixture.h"
#include "documenthub/BridgeFuture.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::BridgePromise;

// What a continuation found in the ready future it was handed, and where it ran.
struct Heard {
    int calls = 0;
    std::optional<int> value;
    std::string error;  // "engine" for the answering side's error, "broken" for a dropped one
    std::thread::id thread;
};

template <class T>
std::function<void(BridgeFuture<T>)> Hearing(Heard& heard) {
    return [&heard](BridgeFuture<T> answer) {
        ++heard.calls;
        heard.thread = std::this_thread::get_id();
        try {
            if constexpr (std::is_same_v<T, int>)
                heard.value = answer.get();
            else
                answer.get();
        } catch (const std::future_error& error) {
            heard.error = error.code() == std::future_errc::broken_promise ? "broken" : "other";
        } catch (const std::runtime_error& error) {
            heard.error = error.what();
        }
    };
}

enum class Outcome { Value, Error, Dropped };

// Answers (or drops) the promise on a thread of its own, as the bridge's worker does.
std::thread::id AnswerElsewhere(std::optional<BridgePromise<int>>& promise, Outcome outcome) {
    std::thread::id answering;
    std::thread([&] {
        answering = std::this_thread::get_id();
        if (outcome == Outcome::Value)
            promise->set_value(7);
        else if (outcome == Outcome::Error)
            promise->set_exception(std::make_exception_ptr(std::runtime_error("engine")));
        else
            promise.reset();
    }).join();
    return answering;
}

// A continuation runs once, on the answering thread when attached before the answer and at
// once on the attaching thread when attached after; it finds the value, the error thrown or a
// broken promise, as get() would.
TEST(BridgeFutureTest, ContinuationRunsOnceWhereverTheAnswerIsStored) {
    const struct {
        bool attachFirst;
        Outcome outcome;
        std::optional<int> value;
        std::string error;
    } cases[] = {
        {true, Outcome::Value, 7, ""},          {false, Outcome::Value, 7, ""},
        {true, Outcome::Error, {}, "engine"},   {false, Outcome::Error, {}, "engine"},
        {true, Outcome::Dropped, {}, "broken"}, {false, Outcome::Dropped, {}, "broken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attachFirst) + " " + std::to_string(int(c.outcome)));
        std::optional<BridgePromise<int>> promise(std::in_place);
        BridgeFuture<int> future = promise->get_future();
        Heard heard;
        if (c.attachFirst) {
            future.Then(Hearing<int>(heard));
            EXPECT_FALSE(future.valid());
            EXPECT_EQ(heard.calls, 0);
        }
        const std::thread::id answering = AnswerElsewhere(promise, c.outcome);
        if (!c.attachFirst) future.Then(Hearing<int>(heard));
        EXPECT_EQ(heard.calls, 1);
        EXPECT_EQ(heard.thread, c.attachFirst ? answering : std::this_thread::get_id());
        EXPECT_EQ(heard.value, c.value);
        EXPECT_EQ(heard.error, c.error);
    }
}

TEST(BridgeFutureTest, ReadsAsAStandardFuture) {
    BridgeFuture<void> none;
    EXPECT_FALSE(none.valid());
    EXPECT_THROW(none.get(), std::future_error);

    std::optional<BridgePromise<int>> promise(std::in_place);
    BridgeFuture<int> future = promise->get_future();
    EXPECT_THROW(promise->get_future(), std::future_error);
    EXPECT_EQ(future.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    std::thread answering([&] { promise->set_value(3); });
    future.wait();
    EXPECT_EQ(future.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_EQ(future.get(), 3);
    EXPECT_FALSE(future.valid());
    answering.join();
    EXPECT_THROW(promise->set_value(4), std::future_error);

    promise.emplace();
    future = promise->get_future();
    promise.reset();
    try {
        future.get();
        ADD_FAILURE() << "a dropped promise answers nothing";
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
}

// The bridge drops the requests of a closing document on its worker: their continuations run
// there, before the close is answered, and find a broken promise.
class BridgeFutureHubTest : public HubTest {};

TEST_F(BridgeFutureHubTest, ContinuationsOfRequestsDroppedByACloseRunOnTheWorker) {
    const std::int64_t id = NewDocument(1);
    HoldWorker(id);
    Heard image;
    Heard servedTurn;
    Heard droppedTurn;
    m_hub->GeneratePageImage(id, 0, 8, 8).Then(Hearing<QImage>(image));
    m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise).Then(Hearing<void>(servedTurn));
    m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise).Then(Hearing<void>(droppedTurn));
    BridgeFuture<void> closed = m_hub->CloseDoument(id);
    m_gate.Release();
    Get(closed);
    for (const Heard* heard : {&image, &servedTurn, &droppedTurn}) {
        EXPECT_EQ(heard->calls, 1);
        EXPECT_NE(heard->thread, std::this_thread::get_id());
    }
    // One turn is served in the round of the close, ahead of it; the rest is dropped.
    EXPECT_EQ(image.error, "broken");
    EXPECT_EQ(servedTurn.error, "");
    EXPECT_EQ(droppedTurn.error, "broken");
}

}  // namespace
}  // namespace Folvex::Test
