/*
 * Checks how the hub's list of observers behaves while finished page renders are announced: who is
 * called, how often, in which order, and what unregistering guarantees while a notification is
 * under way. The tests queue asynchronous renders, then wait on a recorded image count or a
 * promise before they look at results. The observers are locals that the hub knows by address, so
 * each one is unregistered before its test ends.
 */
#include <atomic>
#include <thread>

#include "HubFixture.h"
#include "RecordingObserver.h"

namespace Folvex::Test {
namespace {

class ObserverTest : public HubTest {
protected:
    // Renders page 0 of `id` through the observers and waits until `observer` has it.
    void RenderOnce(std::int64_t id, RecordingObserver& observer, size_t expectedTotal) {
        m_hub->GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::PageView);
        // The total counts images since the observer was created, not since this call.
        observer.WaitForImages(expectedTotal);
        // The wait above speaks only for `observer`. The barrier comes before the counts of the
        // others are read.
        Barrier();
    }
};

TEST_F(ObserverTest, RegistrationRules) {
    const std::int64_t id = NewDocument(1);
    RecordingObserver first, second, third;
    m_hub->RegisterEventHandler(nullptr);
    m_hub->UnregisterEventHandler(nullptr);
    m_hub->UnregisterEventHandler(&third);  // never registered
    m_hub->RegisterEventHandler(&first);
    m_hub->RegisterEventHandler(&first);  // twice: still called once
    m_hub->RegisterEventHandler(&second);
    RenderOnce(id, second, 1);
    EXPECT_EQ(first.Images().size(), 1u);
    EXPECT_EQ(second.Images().size(), 1u);

    m_hub->RegisterEventHandler(&third);
    m_hub->UnregisterEventHandler(&first);
    // `third` missed the first render, so its total is 1, while `second` reaches 2 and `first`
    // stays at 1.
    RenderOnce(id, third, 1);
    EXPECT_EQ(first.Images().size(), 1u);
    EXPECT_EQ(second.Images().size(), 2u);
    m_hub->UnregisterEventHandler(&second);
    m_hub->UnregisterEventHandler(&third);
}

TEST_F(ObserverTest, ObserversAreCalledInRegistrationOrder) {
    const std::int64_t id = NewDocument(1);
    std::vector<int> calls;
    std::mutex lock;
    // A local struct cannot use the function's own variables, so the shared vector and its mutex
    // are handed in as pointers.
    struct Tagged : RecordingObserver {
        int tag;
        std::vector<int>* calls;
        std::mutex* lock;
        void OnPageImageRendered(std::int64_t d, std::uint32_t p, ViewType v,
                                 const QImage& i) override {
            {
                std::lock_guard<std::mutex> guard(*lock);
                calls->push_back(tag);
            }
            // Recording comes after the push: once observer 3 has its image, its tag is already in
            // `calls`.
            RecordingObserver::OnPageImageRendered(d, p, v, i);
        }
    };
    // Held by pointer so that growth of the vector does not move observers whose addresses are
    // registered.
    std::vector<std::unique_ptr<Tagged>> observers;
    for (int tag = 0; tag < 4; ++tag) {
        observers.push_back(std::make_unique<Tagged>());
        observers.back()->tag = tag;
        observers.back()->calls = &calls;
        observers.back()->lock = &lock;
        m_hub->RegisterEventHandler(observers.back().get());
    }
    // Taking one out of the middle shows that the rest keep their order: 0, 1, 2, 3 becomes 0, 2,
    // 3.
    m_hub->UnregisterEventHandler(observers[1].get());
    RenderOnce(id, *observers[3], 1);
    EXPECT_EQ(calls, (std::vector<int>{0, 2, 3}));
    for (auto& observer : observers) m_hub->UnregisterEventHandler(observer.get());
}

// An observer blocked in a notification on the worker: unregistering it from another thread
// returns only after that notification ended, and no later notification reaches it.
TEST_F(ObserverTest, NoNotificationAfterUnregisterReturns) {
    const std::int64_t id = NewDocument(2);
    struct Slow : RecordingObserver {
        std::promise<void> entered;
        std::shared_future<void> mayLeave;
        std::atomic<bool> left{false};
        std::atomic<int> calls{0};
        void OnPageImageRendered(std::int64_t, std::uint32_t, ViewType, const QImage&) override {
            // Only the first call blocks. Later ones are just counted, as a second set_value()
            // would throw.
            if (calls++ == 0) {
                entered.set_value();
                mayLeave.wait();
                left = true;
            }
        }
    } slow;
    std::promise<void> release;
    slow.mayLeave = release.get_future().share();
    m_hub->RegisterEventHandler(&slow);
    m_hub->GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::PageView);
    // Without this wait the unregistering could come before the notification, and nothing would be
    // proved.
    slow.entered.get_future().wait();

    // Runs on a thread of its own because the call is expected to block until this thread releases
    // the observer.
    std::future<bool> leftWhenUnregistered = std::async(std::launch::async, [&] {
        m_hub->UnregisterEventHandler(&slow);
        return slow.left.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // give a faulty return a chance
    release.set_value();
    EXPECT_TRUE(Get(leftWhenUnregistered));

    m_hub->GeneratePageImageAsync(id, 1, 4, 4, IPageInfoObserver::PageView);
    Barrier();
    EXPECT_EQ(slow.calls.load(), 1);
}

// Unregistering from inside one's own notification does not block the worker.
TEST_F(ObserverTest, ObserverMayUnregisterItselfWhileNotified) {
    const std::int64_t id = NewDocument(1);
    struct SelfRemoving : RecordingObserver {
        IPDFProvider* hub = nullptr;
        void OnPageImageRendered(std::int64_t d, std::uint32_t p, ViewType v,
                                 const QImage& i) override {
            // This runs inside the notification, so waiting here for that notification to end
            // would never finish.
            hub->UnregisterEventHandler(this);
            RecordingObserver::OnPageImageRendered(d, p, v, i);
        }
    } observer;
    observer.hub = m_hub.get();
    m_hub->RegisterEventHandler(&observer);
    RenderOnce(id, observer, 1);
    m_hub->GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::PageView);
    Barrier();
    EXPECT_EQ(observer.Images().size(), 1u);
}

}  // namespace
}  // namespace Folvex::Test
