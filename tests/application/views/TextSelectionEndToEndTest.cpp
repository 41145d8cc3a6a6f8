// Runs the whole program in this process on a multi-page document, drives its page view the way
// a user does (scroll, zoom, drag over text, on one page and from one page into the next) and
// reads what the copy put on the clipboard.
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

#include "ProgramUnderTest.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPages = 12;
constexpr int kTargetPage = 5;
constexpr int kZoomPercent = 150;
// Small enough to show the target page and the top of the next one together.
constexpr int kAcrossZoomPercent = 40;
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
    QString copiedAcross;
    bool gaveUp = false;
};
Outcome g_outcome;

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

// From the middle of the target page's line down its white space, through the gap and the next
// page's top margin onto the next page's line.
void DragIntoNextPage(QQuickItem* page, QQuickItem* next) {
    QQuickWindow* window = page->window();
    const double middle = kTextBaseline - kTextPixelSize / 3.0;
    const QPoint start = OnWindow(page, 200, middle);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (double y : {300.0, 600.0, kPageHeight - 5})
        QTest::mouseMove(window, OnWindow(page, 200, y));
    const QPoint bottom = OnWindow(page, 200, kPageHeight);
    QTest::mouseMove(window, (bottom + OnWindow(next, 200, 0)) / 2);
    for (double y : {10.0, 40.0}) QTest::mouseMove(window, OnWindow(next, 200, y));
    const QPoint end = OnWindow(next, 150, middle);
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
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

// The user's steps, in order.
class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findView(); }, [this] { return zoom(); },
                    [this] { return scroll(); }, [this] { return grab(m_before); },
                    [this] { return select(); }, [this] { return copy(); },
                    [this] { return grab(m_after); }, [this] { return compare(); },
                    [this] { return zoomOut(); }, [this] { return showTwoPages(); },
                    [this] { return selectAcross(); }, [this] { return copyAcross(); }},
                   &g_outcome.gaveUp) {}

private:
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
            // The fit to the width that opening asks for settles first.
            const bool settled = first->width() == m_lastWidth;
            m_lastWidth = first->width();
            if (!settled) return false;
            m_unzoomedWidth = first->width();
            CallView(m_view, "zoomTo", kZoomPercent);
            return false;
        }
        g_outcome.zoomed = first->width() > m_unzoomedWidth * 1.1;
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
        return true;
    }

    // The selection starts once the engine has handed over the page's text, and the copy
    // reaches the clipboard once it has handed over the text again.
    bool copy() {
        bool selected = false;
        QMetaObject::invokeMethod(ModelOf(m_view), "isAnyTextSelected",
                                  Q_RETURN_ARG(bool, selected));
        if (!selected) return false;
        if (!m_copyAsked) {
            QGuiApplication::clipboard()->clear();
            QMetaObject::invokeMethod(ModelOf(m_view), "copySelectedTextToClipboard");
            m_copyAsked = true;
        }
        g_outcome.copied = QGuiApplication::clipboard()->text();
        return !g_outcome.copied.isEmpty();
    }

    bool zoomOut() {
        QQuickItem* page = PageItemAt(m_list, kTargetPage);
        if (!page) return false;
        if (!m_zoomedOut) {
            m_zoomedOut = true;
            m_zoomedWidth = page->width();
            CallView(m_view, "zoomTo", kAcrossZoomPercent);
        }
        return page->width() < m_zoomedWidth / 2;
    }

    bool showTwoPages() {
        CallView(m_view, "gotoPage", kTargetPage);
        QQuickItem* next = PageItemAt(m_list, kTargetPage + 1);
        if (!next) return false;
        const QPointF line = next->mapToItem(m_view, QPointF(0, next->height() / 4));
        return line.y() > 0 && line.y() < m_view->height();
    }

    bool selectAcross() {
        DragIntoNextPage(PageItemAt(m_list, kTargetPage), PageItemAt(m_list, kTargetPage + 1));
        return true;
    }

    // Each page's part starts once the engine has handed over its text.
    bool copyAcross() {
        if (m_copyRounds == 0) QGuiApplication::clipboard()->clear();
        g_outcome.copiedAcross = QGuiApplication::clipboard()->text();
        if (g_outcome.copiedAcross.contains('\n') || m_copyRounds == 50) return true;
        ++m_copyRounds;
        QMetaObject::invokeMethod(ModelOf(m_view), "copySelectedTextToClipboard");
        return false;
    }

    StepDriver m_driver;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_view = nullptr;
    double m_unzoomedWidth = 0;
    double m_lastWidth = -1;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    bool m_grabbed = false;
    QImage m_before;
    QImage m_after;
    bool m_zoomedOut = false;
    double m_zoomedWidth = 0;
    int m_copyRounds = 0;
    bool m_copyAsked = false;
};

TEST(TextSelectionEndToEnd, DraggingOverTextCopiesItOnOnePageAndFromOnePageIntoTheNext) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("long.pdf");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WriteDocument(pdf);
    EXPECT_EQ(RunProgram(home, {pdf}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    ASSERT_TRUE(g_outcome.pageViewFound) << "pages in view: " << g_outcome.pageCount;
    EXPECT_TRUE(g_outcome.zoomed);
    EXPECT_TRUE(g_outcome.scrolled);
    const QString line = LineOfPage(kTargetPage);
    EXPECT_TRUE(g_outcome.copied.startsWith(line.left(7)) && line.startsWith(g_outcome.copied))
        << "copied: \"" << g_outcome.copied.toStdString() << "\"";
    // The selection is painted over the line, not only held by the model.
    EXPECT_GT(g_outcome.repaintedPixels, 0);
    // The end of the page's line from the press, then the next page's line up to the pointer.
    const QStringList parts = g_outcome.copiedAcross.split('\n');
    ASSERT_EQ(parts.size(), 2) << "copied: \"" << g_outcome.copiedAcross.toStdString() << "\"";
    EXPECT_TRUE(parts[0].endsWith("words") && LineOfPage(kTargetPage).endsWith(parts[0]) &&
                parts[0].size() < LineOfPage(kTargetPage).size())
        << parts[0].toStdString();
    EXPECT_TRUE(parts[1].startsWith("Page ") && LineOfPage(kTargetPage + 1).startsWith(parts[1]) &&
                parts[1].size() < LineOfPage(kTargetPage + 1).size())
        << parts[1].toStdString();
}

}  // namespace
