// Deletes the portrait first page of a document whose second page is landscape, through the
// real program: with fit width lit, the landscape page that is left fits the view's width as it
// does in the same document opened fresh, and fit width stays lit.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

// Milliseconds, given to each wait on its own, so a run with several slow steps can take a
// multiple of this.
constexpr int kPatience = 20000;

// The zoom the toolbar shows, next to the zoom worked out from the page and view sizes. The
// defaults can't pass for a fitted page, since zoom 0 and fitWidth -1 differ.
struct Fit {
    int zoom = 0;
    int fitWidth = -1;  // of the current page in the view
    bool lit = false;
};

struct Outcome {
    Fit opened;
    Fit afterDelete;
    int pagesLeft = -1;
};
Outcome g_outcome;

QQuickItem* CurrentPage() {
    QQuickItem* list = FindPagesList();
    return list ? PageItemAt(list, list->property("currentIndex").toInt()) : nullptr;
}

// Works out the fitting percentage itself rather than asking the program: with a view 1000 wide
// and a page 612 wide, (1000 - 19) / 612 * 100 rounds to 160. While the page, the zoom field or
// the button is missing it returns the defaults, so a caller can simply poll.
Fit FitShown() {
    QQuickItem* page = CurrentPage();
    QQuickItem* field = Visible("zoomInput");
    QQuickItem* button = Visible("fitWidthButton");
    if (!page || !field || !button) return {};
    const double width = page->property("imageOriginalWidth").toDouble();
    const double room = EnclosingPageView(FindPagesList())->width() - 19;
    return {field->property("text").toString().remove('%').toInt(),
            width > 0 ? static_cast<int>(std::round(room / width * 100)) : -1,
            button->property("checked").toBool()};
}

// The check on fitWidth comes first so that a page whose width isn't known yet never counts as
// fitted.
bool Fitted() {
    const Fit fit = FitShown();
    return fit.fitWidth > 0 && fit.zoom == fit.fitWidth;
}

// The guard quits the program on every way out, or RunProgram would not return. An early return
// leaves g_outcome at its defaults, which the test's expectations reject.
void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return Fitted() && ThumbnailAt(0); }, kPatience)) return;
    g_outcome.opened = FitShown();

    Click(ThumbnailAt(0));
    Key(ThumbnailAt(0), Qt::Key_Delete);
    QQuickWindow* prompt = nullptr;
    // The assignment is meant: the wait ends once a box is found, and prompt keeps it for the
    // click.
    if (!QTest::qWaitFor([&] { return (prompt = ShownMessageBox()); }, kPatience)) return;
    Click(ItemIn(prompt, "okButton"));
    QQuickItem* list = FindPagesList();
    QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, kPatience);
    g_outcome.pagesLeft = list->property("count").toInt();
    // A timeout isn't acted on: the state is recorded either way, so the test reports the actual
    // zoom beside the expected one.
    QTest::qWaitFor(Fitted, kPatience);
    g_outcome.afterDelete = FitShown();
}

TEST(FitAfterPageOpsEndToEnd, ALitFitWidthRefitsThePageLeftAfterADeletion) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString portrait = home.filePath("portrait.pdf");
    const QString landscape = home.filePath("landscape.pdf");
    const QString mixed = home.filePath("mixed.pdf");
    WriteNumberedPages(portrait, 1);
    WriteNumberedPages(landscape, 1, {}, QPageLayout::Landscape);
    ASSERT_EQ(Folvex::Test::RunTool("qpdf", {"--empty", "--pages", portrait.toStdString(),
                                             landscape.toStdString(), "--", mixed.toStdString()})
                  .exitCode,
              0);

    EXPECT_EQ(RunProgram(home, {mixed}, StartUserOf<Use>), 0);

    EXPECT_TRUE(g_outcome.opened.lit) << "a document opens fitted to its width";
    EXPECT_EQ(g_outcome.pagesLeft, 1);
    const Fit& after = g_outcome.afterDelete;
    EXPECT_GT(after.fitWidth, 0);
    EXPECT_LT(after.fitWidth, g_outcome.opened.fitWidth) << "a landscape page fits smaller";
    // Together with the smaller fitWidth above, this shows the zoom was worked out anew: a zoom
    // kept from the portrait page would be too large here.
    EXPECT_EQ(after.zoom, after.fitWidth);
    EXPECT_TRUE(after.lit);
}

}  // namespace
