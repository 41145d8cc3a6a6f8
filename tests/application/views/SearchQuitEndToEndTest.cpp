// The real program searches a document whose last page's text takes hours to read: Ctrl+Q while
// that page is searched ends the program, as it does without such a page.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "HostilePdf.h"
#include "PdfFixture.h"
#include "ProgramUnderTest.h"
#include "ThreadCpu.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

// The hostile page comes after these, far enough down that none of the views draws it.
constexpr int kPlainPages = 30;

struct Outcome {
    bool plainPagesSearched = false;
    bool gaveUp = false;
};
Outcome g_outcome;
QElapsedTimer g_sinceQuit;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findTabs(); }, [this] { return openSearch(); },
                    [this] { return search(); }, [this] { return plainPagesSearched(); },
                    [this] { return lastPageBeingRead(); }, [this] { return quit(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    bool findTabs() {
        const QList<QQuickItem*> found = ItemsNamed("mainWindow");
        QQuickItem* list = FindPagesList();
        if (found.isEmpty() || !list || !PageSized(PageItemAt(list, 0))) return false;
        m_tabs = found.first();
        m_window = m_tabs->window();
        m_model = ModelOf(EnclosingPageView(list));
        return m_model != nullptr;
    }
    bool openSearch() {
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        return true;
    }
    bool search() {
        if (!Visible("searchFieldToolbar")) return false;
        m_answers = std::make_unique<QSignalSpy>(m_model, SIGNAL(setSearchResultsCount(int)));
        for (const char key : std::string("fox")) QTest::keyClick(m_window, key);
        QTest::keyClick(m_window, Qt::Key_Return);
        return true;
    }
    // The plain pages' hits have come: the worker goes on to the last page.
    bool plainPagesSearched() {
        if (m_answers->isEmpty() || m_answers->constLast().value(0).toInt() < kPlainPages)
            return false;
        g_outcome.plainPagesSearched = true;
        m_workBefore = OtherThreadsCpuMs();
        return true;
    }
    // Whatever else runs is idle by now; the worker reads the last page's text.
    bool lastPageBeingRead() { return OtherThreadsCpuMs() - m_workBefore >= 500; }
    // Never done: the program must end by itself.
    bool quit() {
        if (m_quitAsked) return false;
        m_quitAsked = true;
        g_sinceQuit.start();
        Key(m_tabs, Qt::Key_Q, Qt::ControlModifier);
        return false;
    }

    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QWindow* m_window = nullptr;
    QObject* m_model = nullptr;
    std::unique_ptr<QSignalSpy> m_answers;
    qint64 m_workBefore = 0;
    bool m_quitAsked = false;
};

TEST(SearchQuitEndToEnd, CtrlQWhileAPageOfHoursIsSearchedEndsTheProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath("endless text.pdf");
    ASSERT_TRUE(
        Folvex::Test::WriteFile(path.toStdString(), Folvex::Test::EndlessTextPdf(kPlainPages)));

    EXPECT_EQ(RunProgram(home, {path}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp) << "the program did not end";
    EXPECT_TRUE(g_outcome.plainPagesSearched);
    RecordProperty("endedAfterQuitMs", int(g_sinceQuit.elapsed()));
}

}  // namespace
