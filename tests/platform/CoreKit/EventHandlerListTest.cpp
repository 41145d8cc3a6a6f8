/*
 * Checks in which order observers are called and what happens when the list changes while it is
 * notifying. Observers append their id to a shared vector, so one comparison shows who was called,
 * how often and in what order. The list works with plain pointers to observers that live in the
 * test, which is why the last test, with a second thread, insists that no call arrives once
 * unregistering has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kestrix/EventHandlerList.h"

using Kestrix::Core::EventHandlerList;

namespace {
struct Observer {
    int id = 0;
    std::vector<int>* calls = nullptr;
    void Notify() {
        if (calls) calls->push_back(id);
    }
};
using List = EventHandlerList<Observer>;
void notifyAll(List& list) {
    list.PerformForEachEventHandler([](Observer* o) { o->Notify(); });
}
}  // namespace

TEST(EventHandlerList, KeepsRegistrationOrderWithoutDuplicatesOrNulls) {
    std::vector<int> calls;
    Observer a{1, &calls}, b{2, &calls}, c{3, &calls};
    List list;
    notifyAll(list);  // nobody registered: nothing happens
    list.RegisterEventHandler(nullptr);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&b);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&c);
    list.UnregisterEventHandler(&b);
    list.UnregisterEventHandler(&b);
    list.UnregisterEventHandler(nullptr);
    notifyAll(list);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventHandlerList, ObserverRegisteredDuringNotificationWaitsForTheNextOne) {
    std::vector<int> calls;
    Observer first{1, &calls}, late{2, &calls};
    List list;
    list.RegisterEventHandler(&first);
    // The new observer joins while the list is being walked, so the first pass gives 1 alone and
    // the second adds 1 and 2.
    list.PerformForEachEventHandler([&](Observer* o) {
        o->Notify();
        if (o == &first) list.RegisterEventHandler(&late);
    });
    EXPECT_EQ(calls, (std::vector<int>{1}));
    notifyAll(list);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(EventHandlerList, ObserverUnregisteredInsideNotificationIsNotCalledLaterInIt) {
    std::vector<int> calls;
    Observer a{1, &calls}, b{2, &calls};
    List list;
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&b);
    // The call for `a` removes `b` before its turn comes, so a pass over a snapshot of the list
    // would wrongly record 2 as well.
    list.PerformForEachEventHandler([&](Observer* o) {
        o->Notify();
        list.UnregisterEventHandler(&b);  // returns at once on the notifying thread
    });
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

// Unregistering has to wait for a call running on another thread. If it returned sooner, that call
// could still find `unregistered` set and raise lateCalls.
TEST(EventHandlerList, NoCallReachesAnObserverAfterUnregisterReturns) {
    List list;
    std::atomic<bool> unregistered{false};
    std::atomic<int> lateCalls{0};
    // Holds the main thread back until a first callback has run, so the observer is removed while
    // notifications are under way.
    std::atomic<bool> inside{false};
    Observer observer;
    list.RegisterEventHandler(&observer);
    std::thread notifier([&] {
        for (int i = 0; i < 2000; ++i) {
            list.PerformForEachEventHandler([&](Observer*) {
                inside = true;
                if (unregistered) ++lateCalls;
                std::this_thread::yield();
            });
        }
    });
    while (!inside) std::this_thread::yield();
    list.UnregisterEventHandler(&observer);
    unregistered = true;
    // The thread uses these locals by reference, so it must end before the count is read and they
    // go out of scope.
    notifier.join();
    EXPECT_EQ(lateCalls, 0);
}
