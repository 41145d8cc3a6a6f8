// Clicks into a page while the engine spends seconds drawing it: the window keeps running and
// each click still has its effect once the engine answers.
#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <optional>

#include "DrawTime.h"
#include "HeavyPdf.h"
#include "ProgramUnderTest.h"
#include "StallMeter.h"

namespace {

using namespace ProgramUnderTest;

constexpr double kPageHeightPoints = 792;

struct Outcome {
    bool viewFound = false;
    bool fieldFocused = false;
    qint64 longestStallMs = 0;
    bool gaveUp = false;
};
Outcome g_outcome;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findPage(); }, [this] { return click(186, 515); },
                    [this] { return fieldFocused(); }},
                   &g_outcome.gaveUp, 40000) {}

private:
    bool findPage() {
        m_list = FindPagesList();
        m_page = m_list ? PageItemAt(m_list, 0) : nullptr;
        g_outcome.viewFound = PageSized(m_page) && m_page->window()->isExposed();
        if (!g_outcome.viewFound) return false;
        if (!m_stall) m_stall.emplace(10);
        return true;
    }

    QPoint at(double x, double y) const {
        const double perPoint = m_page->width() / 612.0;
        return m_page->mapToScene(QPointF(x * perPoint, (kPageHeightPoints - y) * perPoint))
            .toPoint();
    }

    // The view may make its page items anew meanwhile: the click goes where the page is shown.
    bool click(double x, double y) {
        if (!findPage()) return false;
        QTest::mouseMove(m_page->window(), at(x, y));
        QTest::mouseClick(m_page->window(), Qt::LeftButton, {}, at(x, y));
        return true;
    }

    bool fieldFocused() {
        auto* window = qobject_cast<QQuickWindow*>(m_page->window());
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        g_outcome.fieldFocused = focused && focused->property("formPageIndex").isValid();
        g_outcome.longestStallMs = m_stall->longest;
        return g_outcome.fieldFocused;
    }

    StepDriver m_driver;
    std::optional<StallMeter> m_stall;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_page = nullptr;
};

TEST(HeavyClicksEndToEnd, ClicksWhileAPageDrawsNeverHoldUpTheWindowAndStillAct) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("heavy.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Folvex::Test::BuildHeavyPdf(4, 30, 4, true)));
    file.close();
    const qint64 drawMs = MutoolDrawMs(pdf, 1);
    ASSERT_GT(drawMs, 0);
    EXPECT_EQ(RunProgram(home, {pdf}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    ASSERT_TRUE(g_outcome.viewFound);
    EXPECT_TRUE(g_outcome.fieldFocused);
    // The page takes seconds to draw; waiting on the engine would stall for about that long.
    EXPECT_LT(g_outcome.longestStallMs, drawMs / 2) << "the page draws in " << drawMs << " ms";
    std::cout << "longest stall " << g_outcome.longestStallMs << " ms, page drawn in " << drawMs
              << " ms\n";
}

}  // namespace
