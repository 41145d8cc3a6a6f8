// Jumps through a long document of mixed page sizes the ways a user does (the page field, a
// thumbnail click, Home and End, the next and previous page buttons) and checks that every jump
// lands with the page's top at the view's top.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "PdfFixtures.h"
#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPages = 40;
constexpr int kPatience = 20000;
// Landscape pages among the portrait ones, 0-based.
constexpr int kLandscape[] = {6, 18, 28, 33};

struct Landing {
    std::string how;
    int expectedPage = 0;  // 1-based
    int shownPage = 0;
    int currentIndex = -1;
    double topInView = 1e9;  // the expected page's top edge, in view pixels
    double topMargin = 0;    // the room the first page keeps above it
};

struct Outcome {
    std::vector<Landing> landings;
    bool finished = false;
};
Outcome g_outcome;

QQuickItem* List() {
    return FindPagesList();
}
int ShownPage() {
    QQuickItem* field = Visible("pageNumberInput");
    return field ? field->property("text").toInt() : 0;
}

void TypePage(int page) {
    QQuickItem* field = Visible("pageNumberInput");
    Click(field);
    Key(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar digit : QString::number(page)) Key(field, Qt::Key_0 + digit.digitValue());
    Key(field, Qt::Key_Return);
}

// Wheels the thumbnail panel down until the page's thumbnail shows whole, and clicks it.
void ClickThumbnail(int page) {
    QQuickItem* grid = Visible("previewList");
    const auto shownWhole = [grid, page] {
        QQuickItem* thumbnail = ThumbnailAt(page - 1);
        if (!thumbnail) return false;
        const QRectF inGrid = thumbnail->mapRectToItem(grid, thumbnail->boundingRect());
        return inGrid.top() >= 0 && inGrid.bottom() <= grid->height();
    };
    for (int turns = 0; turns < 100 && !shownWhole(); ++turns) {
        Wheel(grid, -3);
        QTest::qWait(10);
    }
    if (shownWhole()) Click(ThumbnailAt(page - 1));
}

// The pages around the target are made, measured and drawn for a while after a jump: the
// landing counts once the page's top has held still for half a second.
Landing Land(const std::string& how, int expectedPage) {
    Landing landing{how, expectedPage};
    double lastTop = 1e9;
    int stillPolls = 0;
    for (int poll = 0; poll < 100 && stillPolls < 5; ++poll) {
        QTest::qWait(100);
        QQuickItem* page = PageItemAt(List(), expectedPage - 1);
        const double top = page ? page->mapToItem(List(), QPointF(0, 0)).y() : 1e9;
        stillPolls = top == lastTop ? stillPolls + 1 : 0;
        lastTop = top;
    }
    landing.topInView = lastTop;
    landing.shownPage = ShownPage();
    landing.currentIndex = List()->property("currentIndex").toInt();
    if (expectedPage == 1)
        landing.topMargin = List()->property("headerItem").value<QQuickItem*>()->height();
    return landing;
}

void Jump(const std::string& how, int expectedPage, const std::function<void()>& act) {
    act();
    g_outcome.landings.push_back(Land(how, expectedPage));
}

void UseJumps() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor(
            [] {
                QQuickItem* first = List() ? PageItemAt(List(), 0) : nullptr;
                return first && first->property("imageOriginalWidth").toInt() > 0 &&
                       ThumbnailAt(0) && ShownPage() == 1;
            },
            kPatience))
        return;
    g_outcome.landings.push_back(Land("opening", 1));
    QQuickItem* list = List();
    const auto press = [list](Qt::Key key) { return [list, key] { Key(list, key); }; };
    const auto type = [](int page) { return [page] { TypePage(page); }; };
    const auto click = [](const char* button) { return [button] { Click(Visible(button)); }; };

    Jump("page field 30", 30, type(30));
    Jump("page field 12", 12, type(12));
    Jump("page field 34", 34, type(34));
    Jump("next page button", 35, click("nextPageButtonToolbar"));
    Jump("previous page button", 34, click("previousPageButtonToolbar"));
    Jump("previous page button", 33, click("previousPageButtonToolbar"));
    Jump("Home", 1, press(Qt::Key_Home));
    Jump("End", kPages, press(Qt::Key_End));
    Jump("Left", kPages - 1, press(Qt::Key_Left));
    Jump("page field 7", 7, type(7));
    Jump("next page button", 8, click("nextPageButtonToolbar"));
    Jump("Right", 9, press(Qt::Key_Right));
    Jump("Home", 1, press(Qt::Key_Home));
    Jump("thumbnail", 25, [] { ClickThumbnail(25); });
    Jump("page field 29", 29, type(29));
    g_outcome.finished = true;
}

TEST(PageJumpEndToEnd, EveryJumpLandsWithThePageTopAtTheViewTop) {
    using namespace Kestrix::PDF::Pdfium::Test;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::vector<PageSpec> pages = NumberedPages(kPages);
    for (PageSpec& page : pages) page.mediaBox = "0 0 595 842";
    for (int index : kLandscape) pages[index].mediaBox = "0 0 842 595";
    const QString document = home.filePath("mixed.pdf");
    WriteFile(document.toStdString(), MakePdf(pages));

    EXPECT_EQ(RunProgram(home, {document}, StartUserOf<UseJumps>), 0);

    EXPECT_TRUE(g_outcome.finished);
    for (const Landing& landing : g_outcome.landings) {
        EXPECT_EQ(landing.shownPage, landing.expectedPage) << landing.how;
        EXPECT_EQ(landing.currentIndex, landing.expectedPage - 1) << landing.how;
        EXPECT_NEAR(landing.topInView, landing.topMargin, 1)
            << landing.how << " to " << landing.expectedPage;
    }
}

}  // namespace
