// Zooms the real program to its largest zoom on a 50,000-point page and on an A0 poster, each in
// its own tab, and checks that resident memory stays within the page view's bound (where it is
// the program's own), that what is shown is the page drawn sharply (not black, not a blurred
// enlargement), and that the hidden tab lets go of its images and gets them back when shown again.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include "ProgramUnderTest.h"
#include "SanitizerSlowdown.h"
#include "model/Page.h"
#include "model/Preview.h"

namespace {

using namespace ProgramUnderTest;
using Kestrix::PDF::Page;
using Kestrix::PDF::UI::Preview;

constexpr int kMaxZoom = 800;
constexpr int kPageWidths[] = {50000, 2384};
// What may grow while two one-page documents are zoomed: per page item 32 MiB of page pixels
// and as much again in textures (PageSizeRules.h), the engine's cache (MuPDF's default store,
// which keeps pattern tiles of every zoom) and the bridge's recycled pixel buffers; then a
// margin for the allocator. A picture of the page's size times zoom is gigabytes.
constexpr qint64 kBoundMiB = 2 * 64 + 256 + 64 + 128;

// Shares of a shot's pixels: the stripes' blue, white, black, and anything else (blurred edges).
struct Colours {
    double blue = 0, white = 0, black = 0, other = 0;
};

Colours Classify(const QImage& shot) {
    Colours c;
    const QRect middle(shot.width() / 10, shot.height() / 10, shot.width() * 8 / 10,
                       shot.height() * 8 / 10);
    int count = 0;
    for (int y = middle.top(); y <= middle.bottom(); y += 2)
        for (int x = middle.left(); x <= middle.right(); x += 2) {
            const QColor p = shot.pixelColor(x, y);
            ++count;
            if (p.red() < 25 && p.green() < 25 && p.blue() < 25)
                c.black += 1;
            else if (p.blue() > 120 && p.red() < 40 && p.green() < 40)
                c.blue += 1;
            else if (p.red() > 235 && p.green() > 235 && p.blue() > 235)
                c.white += 1;
            else
                c.other += 1;
        }
    for (double* share : {&c.blue, &c.white, &c.black, &c.other}) *share /= std::max(count, 1);
    return c;
}

struct DocumentOutcome {
    int zoom = 0;
    bool sharpRegionShown = false;
    Colours colours;
};

struct Outcome {
    bool gaveUp = false;
    qint64 baselineKiB = 0;
    qint64 peakKiB = 0;
    DocumentOutcome documents[2];
    int hiddenImagesHeld = -1;
    bool reloadedOnReturn = false;
    double contentYBefore = -1;
    double contentYAfter = -2;
};
Outcome g_outcome;
QString g_huge;
QString g_poster;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findFirst(); }, [this] { return zoomToMax(0); },
                    [this] { return waitSharp(0); }, [this] { return grab(0); },
                    [this] { return openSecond(); }, [this] { return countHidden(); },
                    [this] { return zoomToMax(1); }, [this] { return waitSharp(1); },
                    [this] { return grab(1); }, [this] { return returnToFirst(); }},
                   &g_outcome.gaveUp, 180000) {}

private:
    bool findFirst() {
        const QList<QQuickItem*> tabs = ItemsNamed("mainWindow");
        if (tabs.isEmpty() || !findView()) return false;
        m_window = tabs.first()->window();
        m_registry = qmlContext(tabs.first())->contextProperty("modelController").value<QObject*>();
        if (!pageOf(m_model).IsImageValid()) return false;
        m_firstModel = m_model;
        g_outcome.baselineKiB = ResidentKiB("VmRSS:");
        return true;
    }

    bool findView() {
        m_list = FindPagesList();
        m_view = EnclosingPageView(m_list);
        m_model = m_view ? qobject_cast<QAbstractItemModel*>(ModelOf(m_view)) : nullptr;
        return m_model && m_model->rowCount() == 1;
    }

    static QVariant dataOf(QAbstractItemModel* model, int row, const char* role) {
        return model->data(model->index(row, 0), model->roleNames().key(role, -1));
    }
    static Page pageOf(QAbstractItemModel* model) {
        return dataOf(model, 0, "pageData").value<Page>();
    }

    // One Ctrl+= per poll, as a user presses it, until the page is shown at the largest zoom.
    bool zoomToMax(int document) {
        QQuickItem* item = PageItemAt(m_list, 0);
        if (!item) return false;
        const double logicalPerPoint = 4.0 / 3;  // at 96 dots per inch
        const int zoom = qRound(item->width() / (kPageWidths[document] * logicalPerPoint) * 100);
        g_outcome.documents[document].zoom = zoom;
        if (zoom >= kMaxZoom) return true;
        m_window->requestActivate();
        QTest::keyClick(m_window, Qt::Key_Equal, Qt::ControlModifier);
        return ++m_presses > 60;
    }

    // The sharp region of the whole page at this zoom covers the part of the page in view.
    bool waitSharp(int document) {
        g_outcome.peakKiB = std::max(g_outcome.peakKiB, ResidentKiB("VmRSS:"));
        QQuickItem* item = PageItemAt(m_list, 0);
        if (!item) return false;
        const Kestrix::PDF::PageRegionImage region = pageOf(m_model).GetRegionImage();
        const QSize pageSize(int(item->width()), int(item->height()));
        const QRect inView =
            item->mapRectFromItem(m_list, QRectF(0, 0, m_list->width(), m_list->height()))
                .toAlignedRect()
                .intersected(QRect(QPoint(0, 0), pageSize));
        g_outcome.documents[document].sharpRegionShown =
            !region.IsNull() && region.pageSize == pageSize && region.region.contains(inView);
        return g_outcome.documents[document].sharpRegionShown;
    }

    bool grab(int document) {
        if (!m_grab) {
            m_grab = m_list->grabToImage();
            return false;
        }
        if (m_grab->image().isNull()) return false;
        g_outcome.documents[document].colours = Classify(m_grab->image());
        m_grab.reset();
        return true;
    }

    // The second document comes as a drop does and becomes the current tab.
    bool openSecond() {
        if (!m_openedSecond) {
            g_outcome.contentYBefore = m_list->property("contentY").toDouble();
            const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_poster)}},
                                      {"method", "DROP"}};
            QMetaObject::invokeMethod(m_registry, "openDocuments", Q_ARG(QVariantMap, opening));
            m_openedSecond = true;
            m_presses = 0;
        }
        return findView() && m_model != m_firstModel && pageOf(m_model).IsImageValid();
    }

    bool countHidden() {
        const Page page = pageOf(m_firstModel);
        g_outcome.hiddenImagesHeld =
            page.IsImageValid() + !page.GetRegionImage().IsNull() +
            dataOf(m_firstModel, 0, "previewData").value<Preview>().IsImageValid();
        return true;
    }

    bool returnToFirst() {
        if (!m_returned) {
            m_window->requestActivate();
            QTest::keyClick(m_window, Qt::Key_Tab, Qt::ControlModifier);
            m_returned = true;
        }
        if (!findView() || m_model != m_firstModel) return false;
        g_outcome.reloadedOnReturn = pageOf(m_model).IsImageValid();
        g_outcome.contentYAfter = m_list->property("contentY").toDouble();
        g_outcome.peakKiB = std::max(g_outcome.peakKiB, ResidentKiB("VmHWM:"));
        return g_outcome.reloadedOnReturn;
    }

    StepDriver m_driver;
    QQuickWindow* m_window = nullptr;
    QObject* m_registry = nullptr;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_view = nullptr;
    QAbstractItemModel* m_model = nullptr;
    QAbstractItemModel* m_firstModel = nullptr;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    int m_presses = 0;
    bool m_openedSecond = false;
    bool m_returned = false;
};

TEST(PageMemoryEndToEnd, LargestZoomOnHugePagesStaysWithinTheBoundAndSharp) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_huge = home.filePath("huge.pdf");
    g_poster = home.filePath("poster.pdf");
    ASSERT_TRUE(WriteStripedPage(g_huge, kPageWidths[0], 50000));
    ASSERT_TRUE(WriteStripedPage(g_poster, kPageWidths[1], 3370));
    EXPECT_EQ(RunProgram(home, {g_huge}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    const qint64 growthMiB = (g_outcome.peakKiB - g_outcome.baselineKiB) / 1024;
    std::cout << "resident memory: " << g_outcome.baselineKiB / 1024 << " MiB at 100%, peak "
              << g_outcome.peakKiB / 1024 << " MiB (+" << growthMiB << " MiB)\n";
    if (kResidentMemoryIsTheProgramsOwn) EXPECT_LT(growthMiB, kBoundMiB);
    for (const DocumentOutcome& document : g_outcome.documents) {
        SCOPED_TRACE(&document == g_outcome.documents ? "50,000-point page" : "A0 poster");
        EXPECT_EQ(document.zoom, kMaxZoom);
        EXPECT_TRUE(document.sharpRegionShown);
        const Colours& c = document.colours;
        std::cout << "blue " << c.blue << ", white " << c.white << ", black " << c.black
                  << ", other " << c.other << "\n";
        EXPECT_LT(c.black, 0.01);
        EXPECT_GT(c.blue, 0.2);
        EXPECT_GT(c.white, 0.2);
        EXPECT_LT(c.other, 0.08) << "stripes blurred: an enlarged coarse image is shown";
    }
    EXPECT_EQ(g_outcome.hiddenImagesHeld, 0);
    EXPECT_TRUE(g_outcome.reloadedOnReturn);
    EXPECT_NEAR(g_outcome.contentYAfter, g_outcome.contentYBefore, 1.0) << "scroll position kept";
}

}  // namespace
