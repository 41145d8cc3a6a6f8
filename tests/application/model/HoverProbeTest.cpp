#include <documenthub/DocumentHub.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "model/HoverProbe.h"

namespace Kestrix::PDF::Testing {
namespace {

// Hit tests that record the points they are run for; the first one holds the worker until
// released, so that the test can ask while a test is in progress.
class HeldTests {
public:
    HoverProbe::Test At(int x) {
        return [this, x](Pdfium::IPage&) {
            std::unique_lock<std::mutex> guard(m_lock);
            m_tested.push_back(x);
            m_changed.notify_all();
            m_changed.wait(guard, [this] { return m_released; });
            return QVariant(x * 10);
        };
    }
    void WaitUntilHeld() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait(guard, [this] { return !m_tested.empty(); });
    }
    void Release() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<int> Tested() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_tested;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_tested;
    bool m_released = false;
};

class HoverProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_id = m_hub->CreateDocument().get().documentId;
        m_hub->AddBlankPage(m_id, 0, 595, 842).get();
        m_probe = std::make_unique<HoverProbe>(m_id, m_hub);
    }
    void TearDown() override {
        m_tests.Release();
        m_probe.reset();
        m_hub.reset();
    }
    QVariant Ask(int x) {
        return m_probe->Ask(HoverProbe::Link, 0, QPoint(x, 0), QVariant(-1), m_tests.At(x));
    }
    // Lets the GUI thread take answers until `count` have come and the worker has nothing left.
    bool Answered(QSignalSpy& answered, int count) {
        if (!QTest::qWaitFor([&] { return answered.count() >= count; }, 60000)) return false;
        IPDFProvider::DocumentTask barrier([](std::shared_ptr<Pdfium::IDocument>&) {});
        std::future<void> done = barrier.get_future();
        m_hub->ExecuteWithDocument(m_id, std::move(barrier));
        done.wait();
        QCoreApplication::processEvents();
        return answered.count() == count;
    }

    std::shared_ptr<DocumentHub> m_hub = std::make_shared<DocumentHub>();
    std::int64_t m_id = -1;
    HeldTests m_tests;
    std::unique_ptr<HoverProbe> m_probe;
};

// A pointer moving over points 1..5 while the worker tests point 1: only the newest point waits
// behind it, the points passed over are never tested, and each point is answered once.
TEST_F(HoverProbeTest, PointsPassedOverWhileTheWorkerTestsAreNeverTested) {
    QSignalSpy answered(m_probe.get(), &HoverProbe::answered);
    EXPECT_EQ(Ask(1), QVariant(-1)) << "nothing known yet: the fallback";
    m_tests.WaitUntilHeld();
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(Ask(x), QVariant(-1));
    m_tests.Release();
    ASSERT_TRUE(Answered(answered, 2));

    EXPECT_EQ(m_tests.Tested(), (std::vector<int>{1, 5}));
    EXPECT_EQ(Ask(5), QVariant(50)) << "the newest answer";
    EXPECT_EQ(Ask(3), QVariant(50)) << "a new point on the page gets the last answer meanwhile";
    ASSERT_TRUE(Answered(answered, 3));
    EXPECT_EQ(Ask(3), QVariant(30));
    EXPECT_EQ(m_tests.Tested(), (std::vector<int>{1, 5, 3}));
}

// After the page's content changed, a point is tested again, and an answer found while it
// changed is not kept for the next question.
TEST_F(HoverProbeTest, AnswersFromBeforeAContentChangeAreNotReused) {
    QSignalSpy answered(m_probe.get(), &HoverProbe::answered);
    Ask(1);
    m_tests.WaitUntilHeld();
    m_probe->Forget();
    m_tests.Release();
    ASSERT_TRUE(Answered(answered, 1));
    EXPECT_EQ(Ask(1), QVariant(-1));
    ASSERT_TRUE(Answered(answered, 2));
    EXPECT_EQ(Ask(1), QVariant(10));
    m_probe->Forget();
    EXPECT_EQ(Ask(1), QVariant(-1));
    ASSERT_TRUE(Answered(answered, 3));
    EXPECT_EQ(m_tests.Tested(), (std::vector<int>{1, 1, 1}));
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
