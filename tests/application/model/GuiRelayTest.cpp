#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <thread>

#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF::Testing {
namespace {

// A worker still holding the relay after its owner went: what it posted before, still queued,
// and what it posts after never run and touch nothing, also once the target is gone.
TEST(GuiRelayTest, NothingRunsOnceTheOwnerLetItGo) {
    auto target = std::make_unique<QObject>();
    auto owned = std::make_unique<OwnedRelay>(target.get());
    const std::shared_ptr<GuiRelay> relay = owned->Share();
    std::vector<int> ran;
    const auto postFromWorker = [&](int mark) {
        std::thread([relay, &ran, mark] {
            relay->Post([&ran, mark] { ran.push_back(mark); });
        }).join();
    };
    postFromWorker(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>{1});

    postFromWorker(2);
    owned.reset();
    postFromWorker(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>{1});

    target.reset();
    postFromWorker(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
