// Twenty manuals through the window as a user opens, shows and closes them, with resident
// memory read after each stage has settled.
#include <QTemporaryDir>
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

constexpr int kDocuments = 20;
// The page counts of twenty real manuals (15 to 1,158 pages), each typeset like one.
constexpr int kManualPages[kDocuments] = {15,  24,  32,  40,  48,  60,  72,  90,  110, 130,
                                          160, 190, 230, 280, 340, 420, 520, 650, 850, 1158};
// Thumbnails and pages of the shown tab drawn, deferred deletions run, and the engine's release
// after five idle seconds done: the figures are what an idle program holds.
constexpr int kSettleMs = 6500;

constexpr double kTwentyDocumentsTargetMB = 150;
constexpr double kExtraDocumentTargetMB = 5;
// A ratio to the memory with one document, not megabytes like the two above.
constexpr double kAfterClosingTargetRatio = 1.3;

// Resident megabytes at each stage, in the order the steps fill them; the value for one document
// is the base that the others are compared with.
struct Measures {
    double one = 0;
    double five = 0;
    double twenty = 0;
    double twentyAfterSwitching = 0;
    double afterClosing = 0;
    bool gaveUp = false;
};
Measures g_measures;
QStringList g_files;

class Driver : public QObject {
public:
    // steps() runs before m_driver exists, so it may only build the list and must not touch that
    // member.
    Driver() : m_driver(steps(), &g_measures.gaveUp, 600000) {}

private:
    // Builds the whole script up front: open all, show each, close all but one. The lambdas run
    // long after these loops have ended, so they capture their counters by value.
    std::vector<std::function<bool()>> steps() {
        std::vector<std::function<bool()>> steps{[] { return Tabs() != nullptr; }};
        for (int i = 0; i < kDocuments; ++i) {
            steps.push_back([i] {
                OpenAsTheDialogDoes({g_files[i]});
                return true;
            });
            // Each document must be open and drawn before the next is requested: after the third,
            // with i at 2, this waits for three tabs.
            steps.push_back([i] { return TabCount() == i + 1 && CurrentPageDrawn(); });
            // Memory is read with 1, 5 and 20 documents open, each time after the settling pause.
            if (i == 0 || i == 4 || i == kDocuments - 1) {
                steps.push_back(Pause(kSettleMs));
                double* measure = i == 0   ? &g_measures.one
                                  : i == 4 ? &g_measures.five
                                           : &g_measures.twenty;
                steps.push_back(KeepResidentMB(measure));
            }
        }
        // The last tab opened is expected to be current here, so the first Ctrl+Tab has to wrap
        // round to tab 0. Twenty presses show every tab once and end on tab 19 again.
        for (int i = 0; i < kDocuments; ++i) {
            steps.push_back([] {
                UserInput::Key(Tabs(), Qt::Key_Tab, Qt::ControlModifier);
                return true;
            });
            steps.push_back([i] { return CurrentTab() == i && CurrentPageDrawn(); });
        }
        steps.push_back(Pause(kSettleMs));
        steps.push_back(KeepResidentMB(&g_measures.twentyAfterSwitching));
        // left is the number of tabs that should remain after each Ctrl+W: 19 after the first, 1
        // after the last. A drawn page is awaited as well, so each closing includes showing the
        // tab that takes over.
        for (int left = kDocuments - 1; left >= 1; --left) {
            steps.push_back([] {
                UserInput::Key(Tabs(), Qt::Key_W, Qt::ControlModifier);
                return true;
            });
            steps.push_back([left] { return TabCount() == left && CurrentPageDrawn(); });
        }
        steps.push_back(Pause(kSettleMs));
        steps.push_back(KeepResidentMB(&g_measures.afterClosing));
        return steps;
    }

    StepDriver m_driver;
};

}  // namespace

int RunTabsScenario() {
    QTemporaryDir home;
    bool written = true;
    WithGuiApplication([&] {
        // Stops at the first manual that cannot be written. The steps index g_files up to
        // kDocuments, so the program is driven only when all are there.
        for (int i = 0; i < kDocuments && written; ++i) {
            g_files << home.filePath(QString("manual-%1.pdf").arg(i + 1));
            written = WriteTypesetManualPdf(g_files.back(), kManualPages[i], i + 1);
        }
    });
    if (!written) {
        ReportFailure("cannot write the manuals");
        return 0;
    }
    if (!DriveProgram(home, {}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the window did not get through the tabs"))
        return 0;
    const Measures& m = g_measures;
    ReportMeasure("one_document_MB", m.one);
    // Four documents were added between the two readings: 100 MB growing to 116 MB gives 4 MB for
    // each, within the target of 5.
    ReportFigure("MB_per_extra_document_of_the_first_five", (m.five - m.one) / 4,
                 kExtraDocumentTargetMB);
    ReportFigure("twenty_documents_MB", m.twenty, kTwentyDocumentsTargetMB);
    ReportFigure("twenty_documents_after_showing_each_MB", m.twentyAfterSwitching,
                 kTwentyDocumentsTargetMB);
    // With 100 MB for one document at first and 120 MB after the closings, this reports 1.2,
    // within 1.3.
    ReportFigure("after_closing_19_to_one_document", m.afterClosing / m.one,
                 kAfterClosingTargetRatio);
    return 0;
}

}  // namespace Folvex::Bench
