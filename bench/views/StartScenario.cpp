// The program started on a typeset manual named on its command line: the time from start to its
// first page drawn, and resident memory once the program has settled. The benchmark runs it once
// before, so that the caches are warm.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "ManualLikePdf.h"
#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"

namespace Folvex::Bench {

namespace {

using namespace ProgramUnderTest;

// As long as the longest manual measured by hand.
constexpr int kPages = 1200;
// Zathura's start to page 1 on a quiet machine.
constexpr double kFirstPageTargetMs = 390;
// 1.2 times zathura's memory after opening such a manual.
constexpr double kResidentTargetMB = 76;

FirstPageMeasures g_measures;
QString g_file;
QElapsedTimer g_sinceStart;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[] { return g_measures.firstPageMs >= 0; }, Pause(3000),
                    KeepResidentMB(&g_measures.settledMB)},
                   &g_measures.gaveUp, 120000) {
        WatchFirstPage(&g_sinceStart, &g_measures.firstPageMs, this);
    }

private:
    StepDriver m_driver;
};

}  // namespace

int RunStartScenario() {
    QTemporaryDir home;
    g_file = home.filePath("manual.pdf");
    bool written = false;
    WithGuiApplication([&] { written = WriteTypesetManualPdf(g_file, kPages, 1); });
    if (!written) {
        ReportFailure("cannot write the manual");
        return 0;
    }
    g_sinceStart.start();
    if (!DriveProgram(home, {g_file}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the first page was not drawn"))
        return 0;
    ReportFigure("start_to_first_page_ms", g_measures.firstPageMs, kFirstPageTargetMs);
    ReportFigure("resident_after_opening_MB", g_measures.settledMB, kResidentTargetMB);
    return 0;
}

}  // namespace Folvex::Bench
