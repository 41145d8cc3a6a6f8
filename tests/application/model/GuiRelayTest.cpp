#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <thread>

#include "model/GuiRelay.h"

namespace Kestrix::PDF::Testing {
namespace {

// A worker still holding the relay after its target went: what it posts before the detach runs
// on the GUI thread, what it posts after never runs and touches nothing.
TEST(GuiRelayTest, NothingPostedAfterTheDetachRuns) {
    auto target = std::make_unique<QObject>();
    auto relay = std::make_shared<GuiRelay>(target.get());
    std::vector<int> ran;
    std::thread([relay, &ran] { relay->Post([&ran] { ran.push_back(1); }); }).join();
    relay->Detach();
    std::thread([relay, &ran] { relay->Post([&ran] { ran.push_back(2); }); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>{1});

    target.reset();
    std::thread([relay, &ran] { relay->Post([&ran] { ran.push_back(3); }); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
