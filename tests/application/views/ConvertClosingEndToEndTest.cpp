// Runs the program in this process on a long document and, for local and cloud conversions,
// closes the progress window while the job runs, the ways a user can: the window manager's
// close, or Esc and the confirmation. Each time the job must be cancelled (the cloud service is
// told) and the conversion window left usable; it then closes by the window manager. (While the
// modal progress window is up the conversion window takes no close request.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "FakeConversionService.h"
#include "ProgramUnderTest.h"
#include "TestPki.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;

using Kestrix::Testing::FakeConversionService;
using Step = FakeConversionService::Step;

constexpr const char* kApiKey = "Q7fk2LmP9xWz4RtY8bNc3VdH6sJq1GaE5uKo0iXlTnMvBpCyZrDwFeAhSgUjIt2k";
constexpr int kPatience = 30000;

enum class Closing { ProgressByWindowManager, ProgressByEscape };

struct Round {
    const char* name;
    QString target;  // "PNG" converts here, "Word" in the cloud
    Closing closing;
};

const std::vector<Round> kRounds = {
    {"local, progress window closed by the window manager", "PNG",
     Closing::ProgressByWindowManager},
    {"local, progress window closed with Esc", "PNG", Closing::ProgressByEscape},
    {"cloud, progress window closed by the window manager", "Word",
     Closing::ProgressByWindowManager},
    {"cloud, progress window closed with Esc", "Word", Closing::ProgressByEscape},
};

struct Outcome {
    bool reached = false;  // the job ran when the window was closed
    bool progressGone = false;
    bool convertWindowUsable = false;  // still open, enabled, no longer dark
    bool jobStopped = false;
    bool outputEmpty = false;
    int cancelRequests = 0;  // DELETE requests the service saw for the round
};

std::vector<Outcome> g_outcomes;
bool g_convertWindowClosed = false;
QString g_home;
std::unique_ptr<FakeConversionService> g_service;

// The visible message box that has an OK button, or null.
QQuickItem* MessageOkButton() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->objectName().isEmpty())
            if (QQuickItem* ok = ItemIn(quick, "okButton")) return ok;
    }
    return nullptr;
}

void AnswerFolderDialog(const QString& folder) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->selectedFiles() != QStringList{folder}) {
        if (dialog) dialog->setDirectory(folder);
        QTimer::singleShot(100, [folder] { AnswerFolderDialog(folder); });
        return;
    }
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

bool FolderEmpty(const QString& folder) {
    return QDir(folder).entryList(QDir::Files).isEmpty();
}

Outcome RunRound(QQuickItem* tabs, const Round& round, int index) {
    Outcome outcome;
    const QString out = QDir(g_home).filePath(QString("out%1").arg(index));
    QDir().mkpath(out);
    if (!WindowNamed("convertWindow")) Call(tabs, "requestConvertWindow", "MENU");
    QQuickWindow* convertWindow = nullptr;
    if (!QTest::qWaitFor([&] { return convertWindow = WindowNamed("convertWindow"); }, kPatience))
        return outcome;
    // The document joins the list, and sets the formats, once the engine has checked it.
    if (!QTest::qWaitFor([&] { return convertWindow->property("fileCount").toInt() > 0; },
                         kPatience))
        return outcome;
    QQuickItem* targets = ItemIn(convertWindow, "toComboBox");
    Call(targets, "choose", Call(targets, "indexOfKey", round.target));
    const int cancelsBefore = g_service->Count(Step::Cancel);
    const int statusBefore = g_service->Count(Step::Status);
    QTimer::singleShot(100, [out] { AnswerFolderDialog(out); });
    ClickOn(ItemIn(convertWindow, "convertButton"));

    const bool cloud = round.target == "Word";
    QQuickWindow* progress = nullptr;
    outcome.reached = QTest::qWaitFor(
        [&] {
            progress = WindowNamed("convertProgressWindow");
            return progress && (cloud ? g_service->Count(Step::Status) > statusBefore
                                      : QDir(out).entryList(QDir::Files).size() >= 2);
        },
        kPatience);
    if (!outcome.reached) return outcome;

    switch (round.closing) {
        case Closing::ProgressByWindowManager:
            progress->close();  // what the window manager's close request does
            break;
        case Closing::ProgressByEscape: {
            progress->requestActivate();
            QTest::keyClick(progress, Qt::Key_Escape);
            QQuickItem* abort = nullptr;
            if (!QTest::qWaitFor([&] { return abort = MessageOkButton(); }, kPatience))
                return outcome;
            ClickOn(abort);
            break;
        }
    }

    outcome.progressGone =
        QTest::qWaitFor([] { return !WindowNamed("convertProgressWindow"); }, kPatience);
    if (QQuickWindow* still = WindowNamed("convertWindow")) {
        outcome.convertWindowUsable = !still->property("isConvertationRunning").toBool() &&
                                      ItemIn(still, "convertCloseButton")->isEnabled() &&
                                      ItemIn(still, "convertButton")->isEnabled();
    }
    outcome.outputEmpty = QTest::qWaitFor([&] { return FolderEmpty(out); }, kPatience);
    if (cloud) {
        QTest::qWaitFor([&] { return g_service->Count(Step::Cancel) > cancelsBefore; }, 5000);
        outcome.cancelRequests = g_service->Count(Step::Cancel) - cancelsBefore;
    }
    QTest::qWait(cloud ? 2500 : 300);  // a job still running would deliver something by now
    outcome.jobStopped = FolderEmpty(out);
    return outcome;
}

void CloseDuringJobs() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickItem* tabs = WaitForDocumentTabs(kPatience);
    if (!tabs) return;
    for (size_t i = 0; i < kRounds.size(); ++i) g_outcomes.push_back(RunRound(tabs, kRounds[i], i));
    if (QQuickWindow* convertWindow = WindowNamed("convertWindow")) convertWindow->close();
    g_convertWindowClosed =
        QTest::qWaitFor([] { return !WindowNamed("convertWindow"); }, kPatience);
}

// Before the program reads its settings: the service double and the environment that points
// the program at it.
void StartService() {
    const auto& pki = Kestrix::Testing::TestPki::Shared();
    g_service =
        std::make_unique<FakeConversionService>(pki.ServerCertificate(), pki.ServerKey(), kApiKey);
    g_service->Listen();
    // The conversion never ends by itself.
    g_service->SetStatusScript([](const FakeConversionService::Process&, int) {
        return QJsonObject{{"step", "convert"}, {"percent", 25}};
    });
    qputenv("FOLVEX_CONVERSION_URL_TEMPLATE", g_service->UrlTemplate().toUtf8());
    qputenv("FOLVEX_CONVERSION_API_KEY", kApiKey);
    qputenv("FOLVEX_CONVERSION_CA_FILE", pki.CaPath().toUtf8());
    QTimer::singleShot(0, CloseDuringJobs);
}

TEST(ConvertClosingEndToEnd, ClosingAWindowCancelsTheJobAndLeavesTheWindowsUsable) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_home = home.path();
    const QString input = home.filePath("long.pdf");
    ProgramUnderTest::WriteNumberedPages(input, 300);
    EXPECT_EQ(ProgramUnderTest::RunProgram(home, {input}, StartService), 0);

    ASSERT_EQ(g_outcomes.size(), kRounds.size());
    for (size_t i = 0; i < kRounds.size(); ++i) {
        const Round& round = kRounds[i];
        const Outcome& o = g_outcomes[i];
        SCOPED_TRACE(round.name);
        ASSERT_TRUE(o.reached);
        EXPECT_TRUE(o.progressGone);
        EXPECT_TRUE(o.convertWindowUsable);
        EXPECT_TRUE(o.outputEmpty);
        EXPECT_TRUE(o.jobStopped);
        if (round.target == "Word") EXPECT_EQ(o.cancelRequests, 1);
    }
    EXPECT_TRUE(g_convertWindowClosed);
    g_service.reset();
}

}  // namespace
