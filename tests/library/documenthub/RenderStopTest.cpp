#include <QImage>

#include "HostilePdf.h"
#include "HubFixture.h"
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
        Show(id);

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
        Show(id);
        m_hub->GetPageInfo(id, 0).wait();
        m_hub.reset();
        EXPECT_FALSE(DocumentHub::WorkerLeftRunning());
        m_hub = std::make_unique<DocumentHub>();
    }
}

}  // namespace
}  // namespace Folvex::Test
