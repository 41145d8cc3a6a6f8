// Scrolls the real program through pages that each take about a second to draw, with the pointer
// moving over them: the GUI thread keeps running while the engine draws.
#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <optional>

#include "DrawTime.h"
#include "HeavyPdf.h"
#include "ProgramUnderTest.h"
#include "StallMeter.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPages = 8;

struct Outcome {
    bool viewFound = false;
    bool reachedTheEnd = false;
    qint64 longestStallMs = 0;
    qint64 scrollMs = 0;
    bool gaveUp = false;
};
Outcome g_outcome;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findView(); }, [this] { return scroll(); }}, &g_outcome.gaveUp,
                   120000) {}

private:
    bool findView() {
        m_list = FindPagesList();
        g_outcome.viewFound = m_list && m_list->window() && m_list->window()->isExposed();
        if (!g_outcome.viewFound) return false;
        m_stall.emplace(10);
        return true;
    }

    // Every poll: one wheel-sized step down and the pointer moved over the page under it.
    bool scroll() {
        const double end = m_list->property("contentHeight").toDouble() - m_list->height();
        const double y = std::min(end, m_list->property("contentY").toDouble() + 120);
        m_list->setProperty("contentY", y);
        const QPoint centre =
            m_list->mapToScene(QPointF(m_list->width() / 2, m_list->height() / 2)).toPoint() +
            QPoint(m_step % 2, 0);
        QTest::mouseMove(m_list->window(), centre);
        ++m_step;
        g_outcome.longestStallMs = m_stall->longest;
        if (y < end) return false;
        g_outcome.reachedTheEnd = true;
        g_outcome.scrollMs = m_stall->clock.elapsed();
        return true;
    }

    StepDriver m_driver;
    std::optional<StallMeter> m_stall;
    QQuickItem* m_list = nullptr;
    int m_step = 0;
};

TEST(HeavyScrollEndToEnd, ScrollingPagesThatTakeLongToDrawNeverHoldsUpTheWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("heavy.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Folvex::Test::BuildHeavyPdf(kPages, 24, 4)));
    file.close();
    const qint64 drawMs = MutoolDrawMs(pdf, 1);
    ASSERT_GT(drawMs, 0);
    EXPECT_EQ(RunProgram(home, {pdf}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    ASSERT_TRUE(g_outcome.viewFound);
    EXPECT_TRUE(g_outcome.reachedTheEnd);
    // A page takes about a second to draw; waiting on the engine would stall for about that long.
    EXPECT_LT(g_outcome.longestStallMs, drawMs / 2)
        << "a page draws in " << drawMs << " ms; scrolled in " << g_outcome.scrollMs << " ms";
    std::cout << "longest stall " << g_outcome.longestStallMs << " ms, a page drawn in " << drawMs
              << " ms\n";
}

}  // namespace
