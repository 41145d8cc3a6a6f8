// Drags files over the window with the fake controllers, as the desktop would: what is refused
// while dragging, and which of the dropped files reach the registry.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include "FakeContext.h"

namespace {

// Loaded tab contents are visual children only, not QObject children.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindItem(child, name)) return found;
    return nullptr;
}

class StartPageDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublishFakeControllers(&engine, FAKES_DIR);
        engine.load(QUrl("qrc:/components/main.qml"));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_TRUE(window);
        registry = engine.rootContext()->contextProperty("modelController").value<QObject*>();
        page = FindItem(window->contentItem(), "StartPage");
        ASSERT_TRUE(page);
    }

    // Drags the URLs (or a plain text when there are none) to the point and drops them there;
    // whether the drag was taken and what the registry was asked to open.
    std::pair<bool, QStringList> DragAndDrop(const QStringList& urls, QPoint at) {
        QMetaObject::invokeMethod(registry, "reset");
        QMimeData mime;
        if (urls.isEmpty())
            mime.setText("some text");
        else
            mime.setUrls(QUrl::fromStringList(urls));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        const bool taken = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        QStringList opened;
        for (const QString& call : registry->property("calls").toStringList())
            if (call.startsWith("openDocuments(")) opened << call;
        return {taken, opened};
    }

    QPoint PageCentre() const {
        return page->mapToScene(QPointF(page->width() / 2, page->height() / 2)).toPoint();
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QObject* registry = nullptr;
    QQuickItem* page = nullptr;
};

TEST_F(StartPageDropTest, OnlyOpenableLocalFilesAreTaken) {
    struct Case {
        const char* name;
        QStringList urls;
        bool taken;
        QString opened;  // the registry call, empty when none
    };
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
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << c.name;
    }
}

TEST_F(StartPageDropTest, TheTabBarTakesDropsToo) {
    const QPoint tabBar = page->mapToScene(QPointF(page->width() / 2, -10)).toPoint();
    const auto [taken, opened] = DragAndDrop({"file:///docs/a.pdf"}, tabBar);
    EXPECT_TRUE(taken);
    EXPECT_EQ(opened,
              QStringList{R"(openDocuments({"urls":["file:///docs/a.pdf"],"method":"DROP"}))"});
}

}  // namespace
