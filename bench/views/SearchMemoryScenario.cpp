// A search of "the" over a long manual, as the user runs it (Ctrl+F, the word, Enter) and closes
// it (the search field's close button): resident memory before, once every page has answered, and
// once the search bar is closed and the program idle. $FOLVEX_BENCH_PDF names a real manual to
// search instead of the typeset one written here.
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ManualLikePdf.h"
#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "UserInput.h"

namespace Folvex::Bench {

namespace {

using namespace ProgramUnderTest;

constexpr int kPages = 1221;
// What the search may leave behind once closed.
constexpr double kLeftAfterClosingTargetMB = 30;
// Past the worker's idle release of what it read.
constexpr int kIdleMs = 8000;

struct Measures {
    double beforeMB = 0;
    double searchedMB = 0;
    double closedMB = 0;
    bool gaveUp = false;
};
Measures g_measures;
QString g_file;

QQuickItem* SearchField() {
    for (QQuickItem* item : ItemsNamed("searchFieldToolbar"))
        if (item->isVisible()) return item;
    return nullptr;
}

class Driver : public QObject {
public:
    Driver()
        : m_driver(
              {[] { return Tabs() != nullptr; }, [] { return OpenAsTheDialogDoes({g_file}), true; },
               [] { return TabCount() == 1 && CurrentPageDrawn(); }, Pause(kIdleMs),
               KeepResidentMB(&g_measures.beforeMB), [this] { return openSearch(); },
               [this] { return search(); }, [this] { return everyPageAnswered(); }, Pause(1000),
               KeepResidentMB(&g_measures.searchedMB), [this] { return closeSearch(); },
               [] { return SearchField() == nullptr; }, Pause(kIdleMs),
               KeepResidentMB(&g_measures.closedMB)},
              &g_measures.gaveUp, 600000) {}

private:
    bool openSearch() {
        QQuickItem* list = FindPagesList();
        if (!list) return false;
        m_window = list->window();
        m_model = ModelOf(EnclosingPageView(list));
        m_pages = list->property("count").toInt();
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        return true;
    }
    bool search() {
        if (!SearchField()) return false;
        for (const char key : {'t', 'h', 'e'}) QTest::keyClick(m_window, key);
        m_answers = std::make_unique<QSignalSpy>(m_model, SIGNAL(setSearchResultsCount(int)));
        QTest::keyClick(m_window, Qt::Key_Return);
        return true;
    }
    // Each page answers once.
    bool everyPageAnswered() { return m_answers->count() >= m_pages; }
    bool closeSearch() {
        QQuickItem* field = SearchField();
        QList<QQuickItem*> close;
        if (field) CollectNamed(field, "searchCloseButton", close);
        if (close.isEmpty()) return false;
        UserInput::Click(close.first());
        return true;
    }

    StepDriver m_driver;
    QWindow* m_window = nullptr;
    QObject* m_model = nullptr;
    int m_pages = 0;
    std::unique_ptr<QSignalSpy> m_answers;
};

}  // namespace

int RunSearchMemoryScenario() {
    QTemporaryDir home;
    g_file = qEnvironmentVariable("FOLVEX_BENCH_PDF");
    if (g_file.isEmpty()) {
        g_file = home.filePath("manual.pdf");
        bool written = false;
        WithGuiApplication([&] { written = WriteTypesetManualPdf(g_file, kPages, 3); });
        if (!written) {
            ReportFailure("cannot write the manual");
            return 0;
        }
    }
    if (!DriveProgram(home, {}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the search did not get through the steps"))
        return 0;
    ReportMeasure("resident_before_search_MB", g_measures.beforeMB);
    ReportMeasure("resident_after_search_MB", g_measures.searchedMB);
    ReportMeasure("resident_after_closing_search_MB", g_measures.closedMB);
    ReportFigure("resident_left_by_closed_search_MB", g_measures.closedMB - g_measures.beforeMB,
                 kLeftAfterClosingTargetMB);
    return 0;
}

}  // namespace Folvex::Bench
