// Runs the whole program in this process on a multi-page document, drives its page view the way
// a user does (scroll, zoom, drag over text) and reads what the copy put on the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "StartUp.h"

namespace {

constexpr int kPages = 12;
constexpr int kTargetPage = 5;
constexpr int kZoomPercent = 150;
// Page space in points (the fixture is written at 72 dpi without margins).
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kTextLeft = 50;
constexpr double kTextBaseline = 100;
constexpr int kTextPixelSize = 36;

QString LineOfPage(int index) {
    return QString("Page %1 selected words").arg(index + 1);
}

// Text drawing needs a running application, which the program under test builds itself later.
void WriteDocument(const QString& path) {
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPixelSize(kTextPixelSize);
    painter.setFont(font);
    for (int i = 0; i < kPages; ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(QPointF(kTextLeft, kTextBaseline), LineOfPage(i));
    }
}

// What the driver saw; checked once the program has returned.
struct Outcome {
    bool pageViewFound = false;
    int pageCount = 0;
    bool scrolled = false;
    bool zoomed = false;
    QString copied;
    int repaintedPixels = 0;
    bool gaveUp = false;
};
Outcome g_outcome;

// Items made by loaders are not always QObject children of their visual parents, so the search
// walks the item tree.
void CollectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name) found.append(item);
    for (QQuickItem* child : item->childItems()) CollectNamed(child, name, found);
}

QList<QQuickItem*> ItemsNamed(const QString& name) {
    QList<QQuickItem*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            CollectNamed(quick->contentItem(), name, found);
    return found;
}

QQuickItem* FindPagesList() {
    const QList<QQuickItem*> lists = ItemsNamed("pagesList");
    return lists.isEmpty() ? nullptr : lists.first();
}

QQuickItem* EnclosingPageView(QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->metaObject()->indexOfMethod("gotoPage(QVariant)") >= 0) return item;
    return nullptr;
}

QQuickItem* PageItemAt(QQuickItem* list, int index) {
    QList<QQuickItem*> pages;
    CollectNamed(list, "page", pages);
    for (QQuickItem* page : pages)
        if (page->property("delegateIndex").toInt() == index && page->isVisible()) return page;
    return nullptr;
}

QVariant CallView(QQuickItem* view, const char* function, const QVariant& argument) {
    QVariant result;
    QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, argument));
    return result;
}

QObject* ModelOf(QQuickItem* view) {
    return view->property("pageModel").value<QObject*>();
}

// A point of the fixture's page space on the window.
QPoint OnWindow(QQuickItem* page, double x, double y) {
    return page
        ->mapToScene(QPointF(x * page->width() / kPageWidth, y * page->height() / kPageHeight))
        .toPoint();
}

// Pixels that differ between two images of the page inside the span of line the drag covered.
int ChangedPixelsOfLine(const QImage& before, const QImage& after) {
    const auto at = [&](double x, double y) {
        return QPoint(int(x * after.width() / kPageWidth), int(y * after.height() / kPageHeight));
    };
    const QRect line(at(kTextLeft, kTextBaseline - kTextPixelSize), at(200, kTextBaseline));
    int changed = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            if (before.valid(x, y) && after.valid(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

void DragOverText(QQuickItem* page) {
    QQuickWindow* window = page->window();
    const double middle = kTextBaseline - kTextPixelSize / 3.0;
    const QPoint start = OnWindow(page, kTextLeft + 8, middle);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (double x : {120.0, 200.0, 250.0}) QTest::mouseMove(window, OnWindow(page, x, middle));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, OnWindow(page, 250, middle));
}

// Steps run in order; each is polled until it reports done, as the view loads asynchronously.
class Driver : public QObject {
public:
    Driver() {
        m_steps = {[this] { return findView(); }, [this] { return zoom(); },
                   [this] { return scroll(); },   [this] { return grab(m_before); },
                   [this] { return select(); },   [this] { return grab(m_after); },
                   [this] { return compare(); }};
        connect(&m_poll, &QTimer::timeout, this, &Driver::poll);
        m_poll.start(100);
        // A guard so a broken view ends the run instead of hanging it.
        QTimer::singleShot(90000, this, [] {
            g_outcome.gaveUp = true;
            QCoreApplication::quit();
        });
    }

private:
    void poll() {
        if (m_next < m_steps.size() && m_steps[m_next]()) ++m_next;
        if (m_next == m_steps.size()) {
            m_poll.stop();
            QCoreApplication::quit();
        }
    }

    bool findView() {
        m_list = FindPagesList();
        m_view = EnclosingPageView(m_list);
        if (!m_view || !ModelOf(m_view)) return false;
        g_outcome.pageCount = m_list->property("count").toInt();
        g_outcome.pageViewFound = g_outcome.pageCount == kPages;
        return g_outcome.pageViewFound && PageItemAt(m_list, 0);
    }

    bool zoom() {
        QQuickItem* first = PageItemAt(m_list, 0);
        if (!first) return false;
        if (m_unzoomedWidth == 0) {
            m_unzoomedWidth = first->width();
            CallView(m_view, "zoomTo", kZoomPercent);
            return false;
        }
        g_outcome.zoomed = first->width() > m_unzoomedWidth * 1.3;
        return g_outcome.zoomed;
    }

    bool scroll() {
        CallView(m_view, "gotoPage", kTargetPage);
        QQuickItem* page = PageItemAt(m_list, kTargetPage);
        if (!page) return false;
        const QPointF top = page->mapToScene(QPointF(0, 0));
        g_outcome.scrolled = top.y() >= 0 && top.y() < page->window()->height() / 2;
        return g_outcome.scrolled;
    }

    // Grabs the target page into image; done once the grab has arrived.
    bool grab(QImage& image) {
        if (!m_grab) {
            m_grab = PageItemAt(m_list, kTargetPage)->grabToImage();
            if (!m_grab) return false;
            connect(m_grab.data(), &QQuickItemGrabResult::ready, this,
                    [this] { m_grabbed = true; });
            return false;
        }
        if (!m_grabbed) return false;
        image = m_grab->image();
        m_grab.reset();
        m_grabbed = false;
        return true;
    }

    bool compare() {
        g_outcome.repaintedPixels = ChangedPixelsOfLine(m_before, m_after);
        return true;
    }

    bool select() {
        DragOverText(PageItemAt(m_list, kTargetPage));
        QMetaObject::invokeMethod(ModelOf(m_view), "copySelectedTextToClipboard");
        g_outcome.copied = QGuiApplication::clipboard()->text();
        return true;
    }

    QTimer m_poll;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_view = nullptr;
    double m_unzoomedWidth = 0;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    bool m_grabbed = false;
    QImage m_before;
    QImage m_after;
};

void StartDriver() {
    new Driver();
}

TEST(TextSelectionEndToEnd, DraggingOverTextOfAScrolledZoomedPageCopiesThatText) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("long.pdf");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WriteDocument(pdf);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_FONT_DPI", "96");

    QByteArray program("folvex");
    QByteArray file = pdf.toLocal8Bit();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    qAddPreRoutine(StartDriver);
    EXPECT_EQ(Kestrix::PDF::RunApplication(argc, argv), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    ASSERT_TRUE(g_outcome.pageViewFound) << "pages in view: " << g_outcome.pageCount;
    EXPECT_TRUE(g_outcome.zoomed);
    EXPECT_TRUE(g_outcome.scrolled);
    const QString line = LineOfPage(kTargetPage);
    EXPECT_TRUE(g_outcome.copied.startsWith(line.left(7)) && line.startsWith(g_outcome.copied))
        << "copied: \"" << g_outcome.copied.toStdString() << "\"";
    // The selection is painted over the line, not only held by the model.
    EXPECT_GT(g_outcome.repaintedPixels, 0);
}

}  // namespace
