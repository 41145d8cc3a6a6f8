// Runs the whole program on a long document whose first page links to a point on a landscape
// page far below, clicks the link and checks where the view comes to rest.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "PdfFixtures.h"
#include "ProgramUnderTest.h"

namespace {

using namespace ProgramUnderTest;
using Kestrix::PDF::Pdfium::Test::PageSpec;

constexpr int kTargetPage = 29;
constexpr double kTargetY = 320;  // from the bottom of the landscape page
constexpr double kLandscapeHeight = 595;

struct Outcome {
    int currentPage = -1;
    double targetTopInView = -1e9;  // where the target page's top edge lies, in view pixels
    double perPoint = 0;            // view pixels per point on the target page
    bool gaveUp = false;
};
Outcome g_outcome;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findPage(); }, [this] { return clickLink(); },
                    [this] { return settled(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    bool findPage() {
        m_list = FindPagesList();
        m_page = m_list ? PageItemAt(m_list, 0) : nullptr;
        return PageSized(m_page);
    }

    bool clickLink() {
        const double perPoint = m_page->width() / 595.0;
        const QPoint link =
            m_page->mapToScene(QPointF(140 * perPoint, (842 - 620) * perPoint)).toPoint();
        QWindow* window = m_page->window();
        QTest::mouseMove(window, link);
        QTest::mouseClick(window, Qt::LeftButton, {}, link);
        return true;
    }

    // The pages around the target are made, measured and drawn for a while after the jump:
    // the position counts once it has held still for a second.
    bool settled() {
        g_outcome.currentPage = m_list->property("currentIndex").toInt();
        QQuickItem* target = PageItemAt(m_list, kTargetPage);
        if (!target) return ++m_pollsWithoutTarget > 50;  // landed somewhere else
        const double top = target->mapToItem(m_list, QPointF(0, 0)).y();
        m_stillPolls = top == m_lastTop ? m_stillPolls + 1 : 0;
        m_lastTop = top;
        if (m_stillPolls < 10) return false;
        g_outcome.targetTopInView = top;
        g_outcome.perPoint = target->width() / 842.0;
        return true;
    }

    StepDriver m_driver;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_page = nullptr;
    double m_lastTop = 0;
    int m_stillPolls = 0;
    int m_pollsWithoutTarget = 0;
};

}  // namespace

TEST(LinkEndToEnd, ALinkLandsOnItsPointOfAFarPageOfAnotherSize) {
    using namespace Kestrix::PDF::Pdfium::Test;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::vector<PageSpec> pages = NumberedPages(40);
    for (PageSpec& page : pages) page.mediaBox = "0 0 595 842";
    pages[0].annotationObjects = {
        "<< /Type /Annot /Subtype /Link /Rect [40 600 240 640] /Border [0 0 0] /Dest [" +
        std::to_string(PageObjectNumber(kTargetPage)) + " 0 R /XYZ 0 " +
        std::to_string(int(kTargetY)) + " 0] >>"};
    pages[kTargetPage].mediaBox = "0 0 842 595";
    const QString document = home.filePath("long.pdf");
    WriteFile(document.toStdString(), MakePdf(pages));

    EXPECT_EQ(RunProgram(home, {document}, StartDriverOf<Driver>), 0);

    ASSERT_FALSE(g_outcome.gaveUp);
    EXPECT_EQ(g_outcome.currentPage, kTargetPage);
    EXPECT_NEAR(g_outcome.targetTopInView, -(kLandscapeHeight - kTargetY) * g_outcome.perPoint,
                2.0);
}
