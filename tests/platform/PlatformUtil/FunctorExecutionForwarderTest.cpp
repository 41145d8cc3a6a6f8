/*
 * Checks that functions handed over by a worker thread run later on the thread that made the
 * forwarder, in the order given. They wait for that thread's event loop, so the test has to run
 * one before it sees results.
 */
#include <gtest/gtest.h>
#include <kestrix/FunctorExecutionForwarder.h>

#include <QCoreApplication>
#include <QTest>
#include <thread>

using Kestrix::Util::FunctorExecutionForwarder;

namespace {

TEST(FunctorExecutionForwarder, RunsFunctionsFromAWorkerOnItsOwnThreadInOrder) {
    int argc = 1;
    char name[] = "PlatformUtilTests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    FunctorExecutionForwarder forwarder;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            forwarder.Forward([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joined before the event loop runs, so all 50 calls are still waiting.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs on the worker";
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 50; }, 5000));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    bool ranAfterDestruction = false;
    {
        FunctorExecutionForwarder shortLived;
        shortLived.Forward([&] { ranAfterDestruction = true; });
    }
    // Gives a leftover call time to run and show itself.
    QTest::qWait(20);
    EXPECT_FALSE(ranAfterDestruction);
}

}  // namespace
