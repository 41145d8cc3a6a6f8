// Runs the program in this process on a small document and uses its toolbar as a user does:
// types a zoom into the zoom field, then searches a word from the search field.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>

#include "StartUp.h"

namespace {

constexpr int kPageCount = 4;
// The word appears once on every page but the last.
const QString kWord = QStringLiteral("toolbar");

// One paragraph per page; fonts need a running application, which the program makes itself later.
void WriteFixture(const QString& path) {
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QString html;
    for (int page = 0; page < kPageCount; ++page) {
        const bool last = page + 1 == kPageCount;
        html += QString("<p style=\"font-size:30px;%1\">%2</p>")
                    .arg(last ? "" : "page-break-after:always")
                    .arg(last ? "nothing here" : kWord + " on a page");
    }
    QTextDocument document;
    document.setHtml(html);
    QPdfWriter writer(path);
    document.print(&writer);
}

struct Seen {
    double widthBefore = 0;
    int zoomBefore = 0;
    double widthAfter = 0;
    QString zoomText;
    QString matchText;
};
Seen g_seen;

// The first item of the window's tree (depth first) with that object name that passes the test.
QQuickItem* FindItem(QQuickItem* root, const QString& name,
                     const std::function<bool(QQuickItem*)>& test) {
    if (root->objectName() == name && test(root)) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, name, test)) return found;
    return nullptr;
}

QQuickItem* Named(
    const QString& name,
    const std::function<bool(QQuickItem*)>& test = [](QQuickItem*) { return true; }) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            if (QQuickItem* found = FindItem(quick->contentItem(), name, test)) return found;
    return nullptr;
}

// The first page once its size has come from the engine and its view is shown whole (a view
// still being made exists but takes no clicks).
QQuickItem* FirstPage() {
    return Named("page", [](QQuickItem* page) {
        return page->property("delegateIndex").toInt() == 0 && page->isVisible() &&
               page->property("imageOriginalWidth").toDouble() > 0;
    });
}

void ClickOn(QQuickItem* item) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Types text and Return into the window's focused control.
void Type(QWindow* window, const QString& text) {
    for (QChar c : text) QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
}

void TypeInto(QQuickItem* item, const QString& text) {
    ClickOn(item);
    Type(item->window(), text);
}

// The first page's width once it has stopped changing: the page scale follows the screen's dots
// per inch, which the model learns after the page first shows.
double SettledFirstPageWidth() {
    double last = -1;
    for (int round = 0; round < 50; ++round) {
        QTest::qWait(100);
        const double width = FirstPage()->width();
        if (width == last) return width;
        last = width;
    }
    return last;
}

// The user's session, run once the event loop is up. Each wait lets the program work (pages
// load and search results arrive asynchronously) until the expected state shows.
void UseToolbar() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    const int patience = 30000;
    const auto shown = [] {
        QQuickItem* zoom = Named("zoomInput");
        return zoom && zoom->isVisible() && FirstPage();
    };
    if (!QTest::qWaitFor(shown, patience)) return;
    g_seen.widthBefore = SettledFirstPageWidth();
    g_seen.zoomBefore = Named("zoomInput")->property("text").toString().remove('%').toInt();
    TypeInto(Named("zoomInput"), "150");
    QTest::qWaitFor([] { return Named("zoomInput")->property("text") == "150%"; }, patience);
    g_seen.widthAfter = SettledFirstPageWidth();
    g_seen.zoomText = Named("zoomInput")->property("text").toString();

    ClickOn(Named("searchButtonToolbar"));
    QQuickItem* search = nullptr;
    if (!QTest::qWaitFor(
            [&search] {
                search = Named("searchInput");
                return search && search->isVisible() && search->hasActiveFocus();
            },
            patience))
        return;
    Type(search->window(), kWord);
    const QString expected = QString("Find: %1").arg(kPageCount - 1);
    QTest::qWaitFor(
        [&expected] {
            QQuickItem* count = Named("searchMatchCount");
            g_seen.matchText =
                count && count->isVisible() ? count->property("text").toString() : "";
            return g_seen.matchText == expected;
        },
        patience);
}

void StartUser() {
    QTimer::singleShot(0, UseToolbar);
}

// The program keeps its settings in a home of its own and draws offscreen in software.
int RunProgramOn(const QString& pdf, const QTemporaryDir& home) {
    const std::pair<const char*, QString> environment[] = {
        {"HOME", home.path()},
        {"XDG_CONFIG_HOME", home.filePath("config")},
        {"XDG_DATA_HOME", home.filePath("data")},
        {"QT_QUICK_BACKEND", "software"}};
    for (const auto& [name, value] : environment) qputenv(name, value.toLocal8Bit());
    QByteArrayList arguments{"folvex", pdf.toLocal8Bit()};
    char* argv[] = {arguments[0].data(), arguments[1].data(), nullptr};
    int argc = 2;
    return Kestrix::PDF::RunApplication(argc, argv);
}

TEST(ToolbarEndToEnd, ZoomFieldResizesPagesAndSearchFieldCountsMatches) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WriteFixture(home.filePath("words.pdf"));
    qAddPreRoutine(StartUser);
    EXPECT_EQ(RunProgramOn(home.filePath("words.pdf"), home), 0);

    ASSERT_GT(g_seen.widthBefore, 0) << "no page shown";
    EXPECT_EQ(g_seen.zoomText, "150%");
    // The document opens fitted to the width.
    ASSERT_GT(g_seen.zoomBefore, 0);
    EXPECT_NEAR(g_seen.widthAfter / g_seen.widthBefore, 150.0 / g_seen.zoomBefore, 0.02);
    EXPECT_EQ(g_seen.matchText, QString("Find: %1").arg(kPageCount - 1));
}

}  // namespace
