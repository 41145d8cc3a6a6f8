#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "HubFixture.h"

namespace Folvex::Test {
namespace {

// Holds the worker, as WorkerGate does, and notes which thread it is.
class NotingGate : public WorkerGate {
public:
    void OnPageImageRendered(std::int64_t document, std::uint32_t page, ViewType view,
                             const QImage& image) override {
        m_thread = ::syscall(SYS_gettid);
        WorkerGate::OnPageImageRendered(document, page, view, image);
    }
    bool ThreadRuns() const {
        return QFile::exists("/proc/self/task/" + QString::number(m_thread));
    }

private:
    std::atomic<long> m_thread{0};
};

// A worker the hub could not stop in time (here held in an observer) is waited for once more as
// the process ends normally, and what it holds goes before the leak checks that run then.
TEST(LeftWorkerTest, AWorkerLeftRunningHasEndedWhenTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static NotingGate gate;
            // Registered first, so run last, once every other end of the process has run.
            std::atexit([] { std::fputs(gate.ThreadRuns() ? "runs\n" : "ended\n", stderr); });
            {
                DocumentHub hub;
                hub.RegisterEventHandler(&gate);
                const std::int64_t id = Get(hub.CreateDocument()).documentId;
                Get(hub.AddBlankPage(id, 0, 595, 842));
                hub.GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::ThumbnailView);
                gate.WaitUntilHeld();
            }
            std::atexit([] { gate.Release(); });
            std::exit(DocumentHub::WorkerLeftRunning() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ended");
}

}  // namespace
}  // namespace Folvex::Test
