#include <gtest/gtest.h>
#include <jobthreads/JobThreads.h>

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

namespace Kestrix::PDF::Jobs {
namespace {

// Jobs use what their owner holds, so destroying the threads asks every job to stop and returns
// only once each has returned, including a job that takes its time after being asked.
TEST(JobThreadsTest, DestroyingStopsEveryJobAndWaitsForItsReturn) {
    QObject owner;
    constexpr int kJobs = 3;
    std::atomic<int> started{0};
    std::atomic<int> returned{0};
    auto threads = std::make_unique<JobThreads>(&owner);
    for (int i = 0; i < kJobs; ++i)
        threads->Start([&, i](const StopFlag& stop) {
            ++started;
            while (!stop->load()) std::this_thread::yield();
            if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++returned;
        });
    while (started < kJobs) std::this_thread::yield();
    EXPECT_FALSE(threads->Idle());
    threads.reset();
    EXPECT_EQ(returned, kJobs);
}

}  // namespace
}  // namespace Kestrix::PDF::Jobs
