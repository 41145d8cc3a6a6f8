// The start page in the window with the fake controllers: files dragged over it as the desktop
// would, and the recent files as the program's own list model gives them.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <algorithm>

#include "FakeContext.h"
#include "MemorySettings.h"
#include "RecentFilesController.h"
#include "recentdocstore/SimpleFileManager.h"

namespace {

// Loaded tab contents are visual children only, not QObject children.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
    // Depth first, with the item itself tested before its children, so the outermost match on a
    // branch wins.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindItem(child, name)) return found;
    // Null when the name is nowhere below the item.
    return nullptr;
}

// Gives each test a freshly loaded window whose recent files come from a real store and controller
// over in-memory settings, while the other controllers are fakes.
class StartPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublishFakeControllers(&engine, FAKES_DIR);
        // Like the fakes, this has to precede the load, so that the start page finds the recent
        // files when its bindings are first evaluated.
        recentFiles.AttachToQmlEngine(&engine);
        engine.load(QUrl("qrc:/components/main.qml"));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        // A fatal failure in SetUp keeps the test body from running, so the tests use window and
        // page without checking them again.
        ASSERT_TRUE(window);
        registry = engine.rootContext()->contextProperty("modelController").value<QObject*>();
        page = FindItem(window->contentItem(), "StartPage");
        ASSERT_TRUE(page);
    }

    // Drags the URLs (or a plain text when there are none) to the point and drops them there;
    // whether the drag was taken and what the registry was asked to open.
    std::pair<bool, QStringList> DragAndDrop(const QStringList& urls, QPoint at) {
        // Several drops may share one window; clearing the record keeps the calls of an earlier
        // drop out of this result.
        QMetaObject::invokeMethod(registry, "reset");
        QMimeData mime;
        if (urls.isEmpty())
            mime.setText("some text");
        else
            mime.setUrls(QUrl::fromStringList(urls));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the answer can be read on the next line, and the event
        // and its MIME data may live on the stack.
        QCoreApplication::sendEvent(window, &enter);
        const bool taken = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Sent even when the drag was refused, so the refused cases also prove that such a drop
        // opens nothing.
        QCoreApplication::sendEvent(window, &drop);
        QStringList opened;
        for (const QString& call : registry->property("calls").toStringList())
            if (call.startsWith("openDocuments(")) opened << call;
        return {taken, opened};
    }

    QPoint PageCentre() const {
        // The drag events are sent to the window, so the point must be in scene coordinates, not
        // the page's own.
        return page->mapToScene(QPointF(page->width() / 2, page->height() / 2)).toPoint();
    }

    // Declared before the engine and so destroyed after it: the QML never outlives the controller
    // and store it shows. The controller is built from the store and must follow it. The limit of
    // 12 is what RecentListFollowsTheStore overruns with 13 files.
    std::shared_ptr<Kestrix::PDF::SimpleFileManager> recentStore =
        std::make_shared<Kestrix::PDF::SimpleFileManager>(
            std::make_shared<Kestrix::PDF::Testing::MemorySettings>(), 12);
    Kestrix::PDF::RecentFilesController recentFiles{recentStore};
    QQmlApplicationEngine engine;
    // Not owned: the window belongs to the engine, and these pointers hold only while the engine
    // lives.
    QQuickWindow* window = nullptr;
    QObject* registry = nullptr;
    QQuickItem* page = nullptr;
};

TEST_F(StartPageWindowTest, OnlyOpenableLocalFilesAreTaken) {
    struct Case {
        const char* name;
        QStringList urls;
        bool taken;
        QString opened;  // the registry call, empty when none
    };
    // One openable file is enough for the drag to be taken, and the rest are filtered out:
    // scan.png with letter.docx opens scan.png alone. Extensions match in any case, and the URLs
    // are passed on with their spelling unchanged.
    const std::vector<Case> cases = {
        {"plain text", {}, false, ""},
        {"a folder", {"file:///docs/folder"}, false, ""},
        {"a text file", {"file:///docs/notes.txt"}, false, ""},
        {"a remote PDF", {"https://example.com/a.pdf"}, false, ""},
        {"a PNG and a DOCX",
         {"file:///docs/scan.png", "file:///docs/letter.docx"},
         true,
         R"(openDocuments({"urls":["file:///docs/scan.png"],"method":"DROP"}))"},
        {"upper-case extensions",
         {"file:///docs/A.PDF", "file:///docs/b.JpEg"},
         true,
         R"(openDocuments({"urls":["file:///docs/A.PDF","file:///docs/b.JpEg"],"method":"DROP"}))"},
    };
    for (const Case& c : cases) {
        const auto [taken, opened] = DragAndDrop(c.urls, PageCentre());
        EXPECT_EQ(taken, c.taken) << c.name;
        // An empty string stands for no call at all, not for a call with empty text.
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << c.name;
    }
}

TEST_F(StartPageWindowTest, TheTabBarTakesDropsToo) {
    // Ten pixels above the page's top edge, which is where the tab bar lies.
    const QPoint tabBar = page->mapToScene(QPointF(page->width() / 2, -10)).toPoint();
    const auto [taken, opened] = DragAndDrop({"file:///docs/a.pdf"}, tabBar);
    EXPECT_TRUE(taken);
    EXPECT_EQ(opened,
              QStringList{R"(openDocuments({"urls":["file:///docs/a.pdf"],"method":"DROP"}))"});
}

// Names of the recent-file rows shown, top to bottom.
QStringList ShownRecentFiles(QQuickItem* page) {
    QQuickItem* list = FindItem(page, "recentFilesList");
    // A ListView puts off its layout until the next frame; without this the rows could still show
    // the model as it was before the last change.
    QMetaObject::invokeMethod(list, "forceLayout");
    QList<QQuickItem*> rows;
    // The content item may hold other children than rows, and rows that are hidden, so both name
    // and visibility are checked.
    for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems())
        if (row->objectName() == "recentFileRow" && row->isVisible()) rows << row;
    // Child order need not follow position on screen, so the rows are sorted by their y.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList names;
    for (QQuickItem* row : rows) names << row->property("fileName").toString();
    return names;
}

TEST_F(StartPageWindowTest, RecentListFollowsTheStore) {
    QQuickItem* clear = FindItem(page, "clearRecentButton");
    ASSERT_TRUE(clear);
    EXPECT_EQ(ShownRecentFiles(page), QStringList());
    EXPECT_FALSE(clear->isEnabled());

    // Thirteen files for twelve places: the newest goes on top and the oldest, file 1, falls out,
    // leaving file 13 down to file 2.
    for (int i = 1; i <= 13; ++i) recentStore->Add(QString("/docs/file %1.pdf").arg(i));
    const QStringList shown = ShownRecentFiles(page);
    ASSERT_EQ(shown.size(), 12) << "as many as the list holds";
    EXPECT_EQ(shown.first(), "file 13.pdf");
    EXPECT_EQ(shown.last(), "file 2.pdf");
    EXPECT_TRUE(clear->isEnabled());

    // Removing goes through the store and clearing through the controller; the page must follow
    // both without being reloaded.
    recentStore->Remove("/docs/file 13.pdf");
    EXPECT_EQ(ShownRecentFiles(page).first(), "file 12.pdf");
    recentFiles.ClearRecentFiles();
    EXPECT_EQ(ShownRecentFiles(page), QStringList());
    EXPECT_FALSE(clear->isEnabled());
}

}  // namespace
