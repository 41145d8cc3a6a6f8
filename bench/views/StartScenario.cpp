// The program started on a typeset manual named on its command line: the time from start to its
// first page drawn, and resident memory once the program has settled.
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

struct Measures {
    double firstPageMs = -1;
    double settledMB = 0;
    bool gaveUp = false;
};
Measures g_measures;
QString g_file;
QElapsedTimer g_sinceStart;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[] { return g_measures.firstPageMs >= 0; }, Pause(3000),
                    [] { return g_measures.settledMB = ResidentMB(), true; }},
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
    RunProgram(home, {g_file}, StartDriverOf<Driver>);
    if (g_measures.gaveUp) {
        ReportFailure("the first page was not drawn");
        return 0;
    }
    ReportFigure("start_to_first_page_ms", g_measures.firstPageMs, kFirstPageTargetMs);
    ReportFigure("resident_after_opening_MB", g_measures.settledMB, kResidentTargetMB);
    return 0;
}

}  // namespace Folvex::Bench
