// A 100,000-page document opened as the Open dialog opens it: the time until its first page is
// drawn and the program's resident memory then and once its thumbnails are drawn.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "PdfFixture.h"
#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"

namespace Folvex::Bench {

namespace {

using namespace ProgramUnderTest;

// The fixture is built with this many pages before the program starts, so the time to write it is
// in none of the figures.
constexpr int kPages = 100000;
constexpr double kFirstPageTargetMs = 300;
constexpr double kResidentTargetMB = 300;

// The inherited firstPageMs starts at -1, which stands for "not drawn yet" and is what the third
// step waits on.
struct Measures : FirstPageMeasures {
    double atFirstPageMB = 0;
};
Measures g_measures;
QString g_file;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[] { return Tabs() != nullptr; }, Pause(1000),
                    [this] {
                        // The clock starts before the open request, so the request itself counts.
                        // The watcher keeps the addresses of the clock and of firstPageMs, and its
                        // timer belongs to this driver.
                        m_clock.start();
                        OpenAsTheDialogDoes({g_file});
                        WatchFirstPage(&m_clock, &g_measures.firstPageMs, this);
                        return true;
                    },
                    [] {
                        if (g_measures.firstPageMs < 0) return false;
                        // Read as soon as the first page's time is known and ahead of the
                        // three-second pause, which gives the thumbnails time to add to settledMB.
                        g_measures.atFirstPageMB = ResidentMB();
                        return true;
                    },
                    Pause(3000), KeepResidentMB(&g_measures.settledMB)},
                   &g_measures.gaveUp, 120000) {}

private:
    QElapsedTimer m_clock;
    StepDriver m_driver;
};

}  // namespace

int RunHugeDocumentScenario() {
    QTemporaryDir home;
    g_file = home.filePath("huge.pdf");
    if (!Folvex::Test::WriteFile(g_file.toStdString(),
                                 Folvex::Test::BuildPdf(Folvex::Test::NumberedPages(kPages)))) {
        // Exit code 0 even here: RunChild drops the output of a child that ends with another code,
        // and this message would be lost with it.
        ReportFailure("cannot write the document");
        return 0;
    }
    if (!DriveProgram(home, {}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the first page was not drawn"))
        return 0;
    ReportFigure("first_page_ms", g_measures.firstPageMs, kFirstPageTargetMs);
    ReportFigure("resident_at_first_page_MB", g_measures.atFirstPageMB, kResidentTargetMB);
    ReportFigure("resident_with_thumbnails_MB", g_measures.settledMB, kResidentTargetMB);
    return 0;
}

}  // namespace Folvex::Bench
