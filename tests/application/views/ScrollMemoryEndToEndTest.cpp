// Scrolls the real program through a long document and counts the page and thumbnail images the
// page model holds at every stop: pages that leave the view must give their images back.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

#include "ProgramUnderTest.h"
#include "model/Page.h"
#include "model/Preview.h"

namespace {

using namespace ProgramUnderTest;
using Kestrix::PDF::Page;
using Kestrix::PDF::UI::Preview;

// Pages 0, 37, 74 and so on are visited. As 27 * 37 = 999, the last full step lands exactly on the
// last page.
constexpr int kPages = 1000;
constexpr int kStep = 37;

struct Outcome {
    bool viewFound = false;
    int stops = 0;
    int mostPageImages = 0;
    int mostThumbnailImages = 0;
    bool firstPageReleased = false;
    bool gaveUp = false;
};
// The driver takes no arguments, so its results reach the test through this global, which the test
// reads after RunProgram returns.
Outcome g_outcome;

int RoleOf(const QAbstractItemModel* model, const QByteArray& name) {
    return model->roleNames().key(name, -1);
}

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findView(); }, [this] { return scrollToTheEnd(); },
                    [this] { return checkFirstPage(); }},
                   &g_outcome.gaveUp, 240000) {}

private:
    // Polled until the model has all its rows and page 0 holds an image. That makes the later
    // check of page 0 meaningful: the image was there before the scrolling began.
    bool findView() {
        m_list = FindPagesList();
        m_view = EnclosingPageView(m_list);
        if (!m_view) return false;
        m_model = qobject_cast<QAbstractItemModel*>(ModelOf(m_view));
        g_outcome.viewFound = m_model && m_model->rowCount() == kPages;
        return g_outcome.viewFound && pageImageHeld(0);
    }

    // One stop per poll: go to the next page once the current one is painted, and count.
    bool scrollToTheEnd() {
        // The current target must hold its image before it is counted, so every stop sees at least
        // one page image. The first call counts page 0 without any scrolling.
        if (!pageImageHeld(m_target)) return false;
        ++g_outcome.stops;
        g_outcome.mostPageImages = std::max(g_outcome.mostPageImages, heldImages("pageData"));
        g_outcome.mostThumbnailImages =
            std::max(g_outcome.mostThumbnailImages, heldImages("previewData"));
        // Tested after counting, so the last page is a stop too.
        if (m_target == kPages - 1) return true;
        m_target = std::min(m_target + kStep, kPages - 1);
        CallView(m_view, "gotoPage", m_target);
        return false;
    }

    bool checkFirstPage() {
        g_outcome.firstPageReleased = !pageImageHeld(0);
        return true;
    }

    QVariant dataOf(int row, const char* role) const {
        return m_model->data(m_model->index(row, 0), RoleOf(m_model, role));
    }
    bool pageImageHeld(int row) const {
        return dataOf(row, "pageData").value<Page>().IsImageValid();
    }
    // Asks for every row, not just those near the target, so an image left behind anywhere in the
    // document is counted. The type stored under the role decides whether it is read as a Page or
    // a Preview, and each valid image adds one.
    int heldImages(const char* role) const {
        int held = 0;
        for (int row = 0; row < kPages; ++row) {
            const QVariant data = dataOf(row, role);
            held += data.canConvert<Page>() ? data.value<Page>().IsImageValid()
                                            : data.value<Preview>().IsImageValid();
        }
        return held;
    }

    StepDriver m_driver;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_view = nullptr;
    QAbstractItemModel* m_model = nullptr;
    int m_target = 0;
};

TEST(ScrollMemoryEndToEnd, ScrollingALongDocumentHoldsOnlyTheImagesNearTheView) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("thousand.pdf");
    WriteNumberedPages(pdf, kPages);
    EXPECT_EQ(RunProgram(home, {pdf}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp) << "stops reached: " << g_outcome.stops;
    ASSERT_TRUE(g_outcome.viewFound);
    // The division rounds up the steps after page 0: (999 + 36) / 37 = 27, plus the stop at page 0
    // makes 28.
    EXPECT_EQ(g_outcome.stops, (kPages - 1 + kStep - 1) / kStep + 1);
    // A window shows a few pages and a column of thumbnails; the rest are released.
    EXPECT_LE(g_outcome.mostPageImages, 8);
    EXPECT_LE(g_outcome.mostThumbnailImages, 24);
    // The upper limit alone would also pass if no thumbnail had ever been seen.
    EXPECT_GT(g_outcome.mostThumbnailImages, 0);
    std::cout << "most images held: " << g_outcome.mostPageImages << " pages, "
              << g_outcome.mostThumbnailImages << " thumbnails\n";
    EXPECT_TRUE(g_outcome.firstPageReleased);
}

}  // namespace
