// Drags a thumbnail of the real program's full-screen thumbnail grid to the left margin beside a
// later row and lets go there: the page lands where the insertion line showed, before that row.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;
constexpr int kPages = 14;

// DropAtTheMargin fills this while the program runs, and the test reads it after RunProgram
// returns. A drag that gives up early leaves columns at 0, which fails the test's first assertion.
struct Outcome {
    int columns = 0;
    int moved = -1;
    int lineShownAt = -1;
    bool saved = false;
};
Outcome g_outcome;
QString g_document;

QPoint Centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void DropAtTheMargin() {
    // Quits on every way out, so a wait that times out still ends the event loop.
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return Visible("thumbnailsButtonToolbar") && ThumbnailAt(0); },
                         kPatience))
        return;
    Click(Visible("thumbnailsButtonToolbar"));
    // The grid has its rows once a later thumbnail sits below the first.
    const auto columns = [] {
        // The first thumbnail with another scene y than thumbnail 0 starts the second row, and its
        // index is the column count: when 0 to 3 share a y, i = 4 returns 4. A missing thumbnail
        // or a single row gives 0.
        for (int i = 1; i < kPages; ++i)
            if (!ThumbnailAt(i) || ThumbnailAt(i)->mapToScene(QPointF()).y() !=
                                       ThumbnailAt(0)->mapToScene(QPointF()).y())
                return ThumbnailAt(i) ? i : 0;
        return 0;
    };
    // The grid widens to the whole tab first: its columns settle after a few rounds.
    int settled = 0;
    int last = 0;
    if (!QTest::qWaitFor(
            [&] {
                QTest::qWait(50);
                const int now = columns();
                // Counts consecutive rounds, 50 ms apart, that agree on at least three columns;
                // one differing round starts again at 0. Thumbnail now + 2 must exist too, because
                // it is the one dragged.
                settled = now == last && now >= 3 && ThumbnailAt(now + 2) ? settled + 1 : 0;
                last = now;
                return settled == 5;
            },
            kPatience))
        return;
    g_outcome.columns = columns();
    // The third thumbnail of the second row: with 4 columns, index 6.
    g_outcome.moved = g_outcome.columns + 2;
    QQuickItem* moved = ThumbnailAt(g_outcome.moved);
    QQuickItem* rowStart = ThumbnailAt(g_outcome.columns);
    QObject* panel = moved->parentItem()->property("panel").value<QObject*>();
    auto* panelItem = qobject_cast<QQuickItem*>(panel);
    QQuickWindow* window = moved->window();

    const QPoint from = Centre(moved);
    const QPoint to(panelItem->mapToScene(QPointF(10, 0)).toPoint().x(), Centre(rowStart).y());
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    // Moves in twenty small steps, as a hand would; step 20 lands exactly on the release point.
    for (int step = 1; step <= 20; ++step) QTest::mouseMove(window, from + (to - from) * step / 20);
    // Read before the release, while the drag is still going on.
    g_outcome.lineShownAt = panel->property("dropIndex").toInt();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);

    QObject* registry = RegistryOf(panelItem);
    // The change must show first. Otherwise the last wait, for an unchanged file, could succeed
    // before the move had happened.
    if (!QTest::qWaitFor([&] { return IsFileChanged(registry, g_document); }, kPatience)) return;
    QMetaObject::invokeMethod(registry, "saveCurrentDocument", Q_ARG(bool, false),
                              Q_ARG(bool, false));
    g_outcome.saved =
        QTest::qWaitFor([&] { return !IsFileChanged(registry, g_document); }, kPatience);
}

TEST(ThumbnailDropEndToEnd, APageDroppedAtTheLeftMarginLandsWhereTheLineShowed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("pages.pdf");
    WriteNumberedPages(g_document, kPages);

    EXPECT_EQ(RunProgram(home, {g_document}, StartUserOf<DropAtTheMargin>), 0);

    ASSERT_GE(g_outcome.columns, 3) << "the full-screen grid has rows";
    EXPECT_EQ(g_outcome.lineShownAt, g_outcome.columns) << "the line shows before the row";
    ASSERT_TRUE(g_outcome.saved);
    // pdftotext counts pages from 1. With 4 columns the page at index 6 goes before index 4, so
    // page 5 of the saved file must read "Page 7".
    const QString landed = QString::number(g_outcome.columns + 1);
    EXPECT_EQ(Output("pdftotext", {"-f", landed, "-l", landed, g_document, "-"}),
              QString("Page %1").arg(g_outcome.moved + 1));
}

}  // namespace
