// Runs the program in this process on a small document and uses its toolbar as a user does:
// types a zoom into the zoom field, then searches a word from the search field.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "StartUp.h"

namespace {

constexpr int kPageCount = 4;
// The word appears once on every page but the last.
const QString kWord = QStringLiteral("toolbar");

void WriteFixture(const QString& path) {
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPixelSize(30);
    painter.setFont(font);
    for (int page = 0; page < kPageCount; ++page) {
        if (page > 0) writer.newPage();
        const QString text = page + 1 < kPageCount ? kWord + " on a page" : "nothing here";
        painter.drawText(QPointF(60, 120), text);
    }
}

struct Seen {
    double widthBefore = 0;
    double widthAfter = 0;
    QString zoomText;
    QString matchText;
    bool gaveUp = false;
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

QQuickItem* FirstPage() {
    return Named("page", [](QQuickItem* page) {
        return page->property("delegateIndex").toInt() == 0 && page->width() > 0;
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

// Each step is retried every 100 ms until it is done: the view loads and searches asynchronously.
class ToolbarUser : public QObject {
public:
    ToolbarUser() {
        m_steps = {[] { return Named("zoomInput") && FirstPage(); },
                   [this] { return typeZoom(); },
                   [] { return zoomApplied(); },
                   [] { return openSearch(); },
                   [] { return typeWord(); },
                   [] { return countShown(); }};
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_steps[m_done]()) ++m_done;
            if (m_done == m_steps.size()) QCoreApplication::quit();
        });
        m_timer.start(100);
        QTimer::singleShot(60000, this, [] {
            g_seen.gaveUp = true;
            QCoreApplication::quit();
        });
    }

private:
    bool typeZoom() {
        g_seen.widthBefore = FirstPage()->width();
        TypeInto(Named("zoomInput"), "150");
        return true;
    }
    static bool zoomApplied() {
        g_seen.zoomText = Named("zoomInput")->property("text").toString();
        g_seen.widthAfter = FirstPage()->width();
        return g_seen.widthAfter > g_seen.widthBefore * 1.4;
    }
    static bool openSearch() {
        ClickOn(Named("searchButtonToolbar"));
        QQuickItem* input = Named("searchInput");
        return input && input->isVisible() && input->hasActiveFocus();
    }
    static bool typeWord() {
        Type(Named("searchInput")->window(), kWord);
        return true;
    }
    static bool countShown() {
        QQuickItem* count = Named("searchMatchCount");
        g_seen.matchText = count && count->isVisible() ? count->property("text").toString() : "";
        return g_seen.matchText == QString("Find: %1").arg(kPageCount - 1);
    }

    QTimer m_timer;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_done = 0;
};

void StartUser() {
    new ToolbarUser();
}

TEST(ToolbarEndToEnd, ZoomFieldResizesPagesAndSearchFieldCountsMatches) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("words.pdf");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WriteFixture(pdf);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("QT_QUICK_BACKEND", "software");

    QByteArray program("folvex");
    QByteArray file = pdf.toLocal8Bit();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    qAddPreRoutine(StartUser);
    EXPECT_EQ(Kestrix::PDF::RunApplication(argc, argv), 0);

    EXPECT_FALSE(g_seen.gaveUp);
    EXPECT_EQ(g_seen.zoomText, "150%");
    EXPECT_NEAR(g_seen.widthAfter / g_seen.widthBefore, 1.5, 0.02);
    EXPECT_EQ(g_seen.matchText, QString("Find: %1").arg(kPageCount - 1));
}

}  // namespace
