#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "HostilePdf.h"
#include "HubFixture.h"
#include "ThreadCpu.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

// Pages MuPDF would work on for hours, drawn through the hub: they hold neither other
// documents, nor the closing of their own, nor the hub's end.
class RenderStopTest : public HubTest {
protected:
    std::int64_t OpenHostile(const HostilePdf& hostile) {
        const std::string path = PathOf(std::string(hostile.name) + ".pdf");
        EXPECT_TRUE(WriteFile(path, hostile.bytes));
        return Open(path);
    }

    // Shows the page, and returns once the worker works on it (the only work there is), unless
    // the page is refused at once.
    void ShowAndWaitForWork(std::int64_t id, const HostilePdf& hostile) {
        const qint64 workBefore = OtherThreadsCpuMs();
        Show(id);
        while (hostile.loads && OtherThreadsCpuMs() - workBefore < 300) std::this_thread::yield();
    }

    // Asks the hub for what the views ask when the page shows: its size, its image, the
    // thumbnail, and a search through its text.
    void Show(std::int64_t id) {
        m_hub->GetPageInfoAsync(id, 0, IPageInfoObserver::PageView);
        m_hub->GeneratePageImageAsync(id, 0, 612, 792, IPageInfoObserver::PageView);
        m_hub->GeneratePageImageAsync(id, 0, 61, 79, IPageInfoObserver::ThumbnailView);
        m_hub->SearchInDocument(
            id, 0, u"A",
            [](std::uint32_t, const std::vector<Kestrix::PDF::SearchResultInfo>&,
               const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) {});
    }
};

TEST_F(RenderStopTest, OtherDocumentsAreServedWhileAHostilePageDrawsAndClosingItFreesTheWorker) {
    FixturePage page;
    page.text = "Other";
    const std::string other = WritePdf("other.pdf", {page});
    for (const HostilePdf& hostile : HostilePdfs()) {
        SCOPED_TRACE(hostile.name);
        const std::int64_t id = OpenHostile(hostile);
        ShowAndWaitForWork(id, hostile);

        const std::int64_t second = Open(other);
        EXPECT_EQ(Get(m_hub->GetPageInfo(second, 0)).size.width, 612);
        EXPECT_FALSE(Get(m_hub->GeneratePageImage(second, 0, 61, 79)).isNull());
        EXPECT_FALSE(Get(m_hub->GetPageTextObject(second, 0)) == nullptr);

        Get(m_hub->CloseDoument(id));
        Barrier();  // whole passes of the worker: nothing of the hostile page runs any more
        Get(m_hub->CloseDoument(second));
    }
}

TEST_F(RenderStopTest, TheHubGoesWhileAHostilePageDraws) {
    for (const HostilePdf& hostile : HostilePdfs()) {
        SCOPED_TRACE(hostile.name);
        const std::int64_t id = OpenHostile(hostile);
        ShowAndWaitForWork(id, hostile);
        m_hub.reset();
        EXPECT_FALSE(DocumentHub::WorkerLeftRunning());
        m_hub = std::make_unique<DocumentHub>();
    }
}

// Runs `call` on a thread of its own; whether it returned within a limit no test run reaches
// unless `call` waits for the engine's work. A call that never returns is left behind.
bool ReturnsAtOnce(const std::function<void()>& call) {
    auto returned = std::make_shared<std::promise<void>>();
    std::future<void> done = returned->get_future();
    std::thread([call, returned] {
        call();
        returned->set_value();
    }).detach();
    return done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

// The worker reads the text of a page for hours when a search reaches it: stopping the search,
// closing its document or the hub going returns at once and frees the worker, and the search's
// callback is not called any more.
TEST_F(RenderStopTest, ASearchReadingAPageForHoursHoldsNeitherItsCallerNorTheWorker) {
    const std::string other = WritePdf("other.pdf", {FixturePage{}});
    for (const char* by : {"stopping the search", "closing the document", "the hub going"}) {
        SCOPED_TRACE(by);
        const std::int64_t id = OpenHostile({"endless text", EndlessTextPdf(0)});
        std::atomic<int> calls{0};
        const qint64 workBefore = OtherThreadsCpuMs();
        const std::int64_t search = m_hub->SearchInDocument(
            id, 0, u"zebra",
            [&calls](std::uint32_t, const std::vector<Kestrix::PDF::SearchResultInfo>&,
                     const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) { ++calls; });
        // The only work there is: the page's text is being read.
        while (OtherThreadsCpuMs() - workBefore < 300) std::this_thread::yield();

        const std::string how = by;
        EXPECT_TRUE(ReturnsAtOnce([&] {
            if (how == "stopping the search") m_hub->StopSearch(search);
            if (how == "closing the document") m_hub->CloseDoument(id);
            if (how == "the hub going") m_hub.reset();
        }));
        if (!m_hub) {
            EXPECT_FALSE(DocumentHub::WorkerLeftRunning());
            m_hub = std::make_unique<DocumentHub>();
        } else {
            EXPECT_EQ(Get(m_hub->GetPageInfo(Open(other), 0)).size.width, 612);
            Get(m_hub->CloseDoument(id));
        }
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace Folvex::Test
