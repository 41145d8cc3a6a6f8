#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "EngineContext.h"
#include "HostilePdf.h"
#include "PdfFixtures.h"
#include "ThreadCpu.h"
#include "docengine/PageRenderer.h"
#include "docengine/PdfDocument.h"
#include "docengine/WorkStop.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// A 612 x 792 page drawn 1:1: a black square at its bottom-left corner comes first, then the
// drawing under test, and a black square at its top-right corner closes that drawing.
constexpr int kWidth = 612;
constexpr int kHeight = 792;
const char* const kStartMark = "0 g 0 0 12 12 re f ";
const char* const kEndMark = " 0 g 600 780 12 12 re f";
// Pixels inside the marks, even where the drawing is scaled down to half its size.
constexpr int kStartX = 3, kStartY = kHeight - 3;
constexpr int kEndX = kWidth - 3, kEndY = 3;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// `fills` crossed polygons over the middle of the page; 40,000 take many seconds to draw.
std::string Fills(int fills) {
    std::string content = "0.5 g";
    for (int i = 0; i < fills; ++i) content += " 100 100 m 512 692 l 100 692 l 512 100 l h f";
    return content;
}

// A page that holds `drawing` somewhere. Its extra objects are numbered from 6 on (one page,
// annotations written inline).
struct Layout {
    PageSpec page;
    std::vector<std::string> objects;
};

std::string Stream(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::string Form(const std::string& content, const std::string& resources = "") {
    return Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>",
        content);
}

Layout InContent(const std::string& drawing) {
    Layout layout;
    layout.page.content = kStartMark + drawing;
    return layout;
}

// The page draws /Fm0, which draws /Fm1, ... the innermost form holds the drawing.
Layout InNestedForms(const std::string& drawing) {
    constexpr int kDepth = 5;
    Layout layout;
    layout.page.content = std::string(kStartMark) + "/Fm0 Do";
    layout.page.resources = "/XObject << /Fm0 6 0 R >>";
    for (int level = 1; level < kDepth; ++level)
        layout.objects.push_back(Form("/Fm" + std::to_string(level) + " Do",
                                      "/XObject << /Fm" + std::to_string(level) + " " +
                                          std::to_string(6 + level) + " 0 R >>"));
    layout.objects.push_back(Form(drawing));
    return layout;
}

Layout InAnnotationAppearance(const std::string& drawing) {
    Layout layout;
    layout.page.content = kStartMark;
    layout.page.annotations =
        "<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /AP << /N 6 0 R >> >>";
    layout.objects.push_back(Form(drawing));
    return layout;
}

// A coloured tiling pattern fills the page with `cells` x `cells` copies of the drawing, scaled
// down to fit one cell. One cell the size of the page is drawn as it is, several are drawn once
// into a tile that is then repeated.
Layout InPattern(const std::string& drawing, int cells) {
    const std::string width = std::to_string(612.0 / cells);
    const std::string height = std::to_string(792.0 / cells);
    const std::string cell = "q " + std::to_string(1.0 / cells) + " 0 0 " +
                             std::to_string(1.0 / cells) + " 0 0 cm " + drawing + " Q";
    Layout layout;
    layout.page.content = std::string(kStartMark) + "/Pattern cs /P0 scn 0 0 612 792 re f";
    layout.page.resources = "/Pattern << /P0 6 0 R >>";
    const std::string cellBox =
        "/BBox [0 0 " + width + " " + height + "] /XStep " + width + " /YStep " + height;
    layout.objects.push_back(Stream(
        "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /Resources << >> " + cellBox,
        cell));
    return layout;
}

// A Type 3 font whose one glyph, as large as the page, holds the drawing.
Layout InType3Glyph(const std::string& drawing) {
    Layout layout;
    layout.page.content = std::string(kStartMark) + "BT /T3 1 Tf 0 0 Td (a) Tj ET";
    layout.page.fonts = "/T3 6 0 R";
    layout.objects.push_back(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 612 792] /FontMatrix [1 0 0 1 0 0] "
        "/CharProcs << /g 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /g] >> "
        "/FirstChar 97 /LastChar 97 /Widths [612] /Resources << >> >>");
    layout.objects.push_back(Stream("", "612 0 d0 " + drawing));
    return layout;
}

struct Shape {
    const char* name;
    Layout (*layout)(const std::string& drawing);
};

const Shape kShapes[] = {
    {"page content", InContent},
    {"nested forms", InNestedForms},
    {"annotation appearance", InAnnotationAppearance},
    {"pattern cell", [](const std::string& drawing) { return InPattern(drawing, 1); }},
    {"pattern tiles", [](const std::string& drawing) { return InPattern(drawing, 2); }},
    {"type 3 glyph", InType3Glyph},
};

class RenderStopTest : public EngineTest {
protected:
    std::unique_ptr<PdfDocument> Open(const Shape& shape, int fills) {
        const Layout layout = shape.layout(Fills(fills) + kEndMark);
        const std::string path = Path(std::string(shape.name) + ".pdf");
        EXPECT_TRUE(WriteFile(path, MakePdf({layout.page}, "", {}, layout.objects)));
        return std::make_unique<PdfDocument>(ioPath(path), "");
    }

    std::unique_ptr<PdfDocument> Open(const std::string& name, const std::string& bytes) {
        const std::string path = Path(name + ".pdf");
        EXPECT_TRUE(WriteFile(path, bytes));
        return std::make_unique<PdfDocument>(ioPath(path), "");
    }

    // Renders `page` on another thread and stops it once the start mark shows, with `stop`.
    IPageRenderer::Status RenderStoppedOnceStarted(IPage& page, IPageRenderer& renderer,
                                                   const std::function<void()>& stop) {
        Clear();
        std::atomic<bool> returned{false};
        std::thread stopper([&] {
            while (!returned && Pixel(kStartX, kStartY) == kWhite) std::this_thread::yield();
            EXPECT_FALSE(returned) << "ended before it was stopped";
            stop();
        });
        const IPageRenderer::Status status = Render(page, renderer);
        returned = true;
        stopper.join();
        return status;
    }

    std::uint32_t Pixel(int x, int y) const {
        return __atomic_load_n(&m_pixels[std::size_t(y) * kWidth + std::size_t(x)],
                               __ATOMIC_RELAXED);
    }

    void Clear() { std::fill(m_pixels.begin(), m_pixels.end(), kWhite); }

    IPageRenderer::Status Render(IPage& page, IPageRenderer& renderer) {
        auto bitmap = CreateBitmap(kWidth, kHeight, IBitmap::Bgrx, m_pixels.data(), kWidth * 4);
        return renderer.Render(page, *bitmap, false);
    }

    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight);
};

TEST_F(RenderStopTest, EveryShapeIsDrawnToItsEndWhenNotStopped) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto document = Open(shape, 3);
        auto renderer = CreatePageRenderer();
        Clear();
        EXPECT_EQ(Render(*document->GetPage(0), *renderer), IPageRenderer::Done);
        EXPECT_NE(Pixel(kStartX, kStartY), kWhite);
        EXPECT_NE(Pixel(kEndX, kEndY), kWhite);
    }
}

// A full draw of each page takes many seconds. The stop is asked once the start mark shows,
// so the drawing is under way; the end mark must then never come.
TEST_F(RenderStopTest, AStopReachesTheDrawingWhereverThePageHoldsIt) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto document = Open(shape, 40000);
        auto page = document->GetPage(0);
        auto renderer = CreatePageRenderer();
        Clear();
        std::atomic<bool> returned{false};
        std::atomic<bool> stoppedWhileDrawing{false};
        std::thread stopper([&] {
            while (!returned && Pixel(kStartX, kStartY) == kWhite) std::this_thread::yield();
            stoppedWhileDrawing = !returned;
            renderer->Abort();
        });
        const IPageRenderer::Status status = Render(*page, *renderer);
        returned = true;
        stopper.join();

        EXPECT_TRUE(stoppedWhileDrawing);
        EXPECT_EQ(status, IPageRenderer::Failed);
        EXPECT_TRUE(renderer->WasAborted());
        EXPECT_EQ(Pixel(kEndX, kEndY), kWhite) << "drawn to its end despite the stop";
    }
}

// What a stop must end: the renderer's own Abort, the stop of the job's scope (its document
// closes) and the stop of an enclosing scope (the program quits). Pictures are stopped while
// they decode. Stopped, such a loop keeps no hold on the thread's engine, which would then never
// go.
TEST_F(RenderStopTest, EveryStopEndsLoopsThatMuPdfRunsWithoutAsking) {
    const long engineHolders = CurrentEngineContext().use_count();
    for (const auto& hostile :
         {Folvex::Test::HostilePdf{"pattern", Folvex::Test::PatternOfTinyStepsPdf()},
          Folvex::Test::HostilePdf{"CMap", Folvex::Test::CMapOverEveryCodePdf()},
          Folvex::Test::HostilePdf{"JBIG2", Folvex::Test::JbigRegionsPdf(400, 16384)},
          Folvex::Test::HostilePdf{"Flate", Folvex::Test::FlatedZerosPdf(60000, 2)}}) {
        SCOPED_TRACE(hostile.name);
        auto document = Open(hostile.name, hostile.bytes);
        auto page = document->GetPage(0);
        for (const char* by : {"renderer", "job", "enclosing"}) {
            SCOPED_TRACE(by);
            WorkStop quit, job;
            StopScope outer(quit);
            StopScope inner(job);
            auto renderer = CreatePageRenderer();
            const std::string stopper = by;
            EXPECT_EQ(RenderStoppedOnceStarted(*page, *renderer,
                                               [&] {
                                                   if (stopper == "renderer") renderer->Abort();
                                                   if (stopper == "job") job.Stop();
                                                   if (stopper == "enclosing") quit.Stop();
                                               }),
                      IPageRenderer::Failed);
        }
    }
    EXPECT_EQ(CurrentEngineContext().use_count(), engineHolders);
}

// MuPDF reads a decoding that was stopped as the end of the picture's data and pads the rest:
// such a picture is not kept for the next drawing, which shows it whole.
TEST_F(RenderStopTest, APictureStoppedWhileItDecodesIsDrawnWholeNextTime) {
    auto document = Open("white", Folvex::Test::WhitePicturePdf(12000));
    auto page = document->GetPage(0);
    {
        WorkStop job;
        StopScope scope(job);
        auto stopped = CreatePageRenderer();
        EXPECT_EQ(RenderStoppedOnceStarted(*page, *stopped, [&] { job.Stop(); }),
                  IPageRenderer::Failed);
    }
    auto renderer = CreatePageRenderer();
    Clear();
    EXPECT_EQ(Render(*page, *renderer), IPageRenderer::Done);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight - 3), kWhite) << "the picture's last rows";
}

// Reading a page's text takes as long as drawing it: the stop of its job or of an enclosing
// scope ends it too.
TEST_F(RenderStopTest, ReadingAPageTextStopsWithItsJob) {
    auto document = Open("endless text", Folvex::Test::EndlessTextPdf(0));
    auto page = document->GetPage(0);
    for (const bool enclosing : {false, true}) {
        SCOPED_TRACE(enclosing ? "enclosing" : "job");
        WorkStop quit, job;
        StopScope outer(quit);
        StopScope inner(job);
        std::thread stopper([&] {
            // The reading, on the test's thread, is the only other work.
            const qint64 before = OtherThreadsCpuMs();
            while (OtherThreadsCpuMs() - before < 200) std::this_thread::yield();
            (enclosing ? quit : job).Stop();
        });
        EXPECT_THROW(page->GetTextObject(), Kestrix::Exception);
        stopper.join();
    }
}

// MuPDF follows a chain of forms by recursion when it loads the page: 100,000 of them overflow
// the stack. Such a page is refused; a chain it can follow still loads and draws.
TEST_F(RenderStopTest, APageWhoseFormsNestBeyondWhatMuPdfFollowsIsRefusedNotACrash) {
    auto deep = Open("deep", Folvex::Test::FormChainPdf(100000));
    EXPECT_THROW(deep->GetPage(0), Kestrix::Exception);

    auto followed = Open("followed", Folvex::Test::FormChainPdf(50));
    auto page = followed->GetPage(0);
    auto renderer = CreatePageRenderer();
    Clear();
    EXPECT_EQ(Render(*page, *renderer), IPageRenderer::Done);
    EXPECT_NE(Pixel(kStartX, kStartY), kWhite);
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
