// A 300 MB document, changed and saved over its file as the user does it (Ctrl+S, then the
// overwrite prompt): the GUI thread's longest stall while the file is written.
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "LargePdf.h"
#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "StallMeter.h"
#include "UserInput.h"

namespace Folvex::Bench {

namespace {

using namespace ProgramUnderTest;

constexpr int kMegabytes = 300;
constexpr double kStallTargetMs = 100;
// savedDocument stops waiting after these 240 s. The driver's own limit is 120 s longer, 360 s in
// all, which leaves time for opening and changing the document.
constexpr int kSaveLimitMs = 240000;

// The times stay at -1 until savedDocument fills them in.
struct Measures {
    double savingStallMs = -1;
    double saveMs = -1;
    bool saved = false;
    bool gaveUp = false;
};
Measures g_measures;
QString g_file;

class Driver : public QObject {
public:
    Driver()
        : m_driver(
              {[] { return Tabs() != nullptr; }, [] { return OpenAsTheDialogDoes({g_file}), true; },
               [] { return TabCount() == 1 && CurrentPageDrawn(); },
               [this] { return turnFirstPage(); }, [] { return IsFileChanged(Registry(), g_file); },
               Pause(1000), [this] { return save(); }, [this] { return confirmOverwrite(); },
               [this] { return savedDocument(); }},
              &g_measures.gaveUp, kSaveLimitMs + 120000) {}

private:
    // Rotating page 0 is the change to be saved. The next step waits until the registry counts the
    // file as changed, so Ctrl+S is not pressed too early.
    bool turnFirstPage() {
        QMetaObject::invokeMethod(Registry(), "rotatePages", Q_ARG(QVariantList, {0}),
                                  Q_ARG(bool, true));
        return true;
    }
    bool save() {
        QQuickItem* list = FindPagesList();
        if (!list) return false;
        // The key goes to the window that holds the pages list, so the step answers false while
        // there is no list.
        QTest::keyClick(list->window(), Qt::Key_S, Qt::ControlModifier);
        return true;
    }
    // The save starts once the user agreed to write over the file.
    bool confirmOverwrite() {
        if (!ShownMessageBox()) return false;
        // Meter and clock start before the click, so that work done inside the click's handler
        // counts too. If the OK button is not found, the step answers false, and another try
        // replaces the meter and restarts the clock.
        m_stall.emplace();
        m_clock.start();
        return AcceptShownMessageBox();
    }
    bool savedDocument() {
        g_measures.saved = !IsFileChanged(Registry(), g_file);
        // Past the limit the step succeeds with saved still false, so the run ends with its times
        // kept instead of the driver giving up. m_stall is set by then, as confirmOverwrite comes
        // earlier in the list.
        if (!g_measures.saved && m_clock.elapsed() < kSaveLimitMs) return false;
        g_measures.saveMs = static_cast<double>(m_clock.elapsed());
        g_measures.savingStallMs = static_cast<double>(m_stall->longest);
        return true;
    }

    StepDriver m_driver;
    QElapsedTimer m_clock;
    std::optional<StallMeter> m_stall;
};

}  // namespace

int RunLargeSaveScenario() {
    QTemporaryDir home;
    g_file = home.filePath("large.pdf");
    if (!WriteLargePdf(g_file, kMegabytes)) {
        ReportFailure("cannot write the large document");
        return 0;
    }
    if (!DriveProgram(home, {}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the window did not get through the steps"))
        return 0;
    // Printed ahead of the figures: RunScenario stops at the first failure line, so the two below
    // then reach the output but not the counters.
    if (!g_measures.saved) ReportFailure("the document was not saved");
    ReportFigure("gui_stall_saving_300MB_ms", g_measures.savingStallMs, kStallTargetMs);
    ReportMeasure("save_300MB_ms", g_measures.saveMs);
    return 0;
}

}  // namespace Folvex::Bench
