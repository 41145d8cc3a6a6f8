/*
 * Checks how the controller plans a job, routes its files and reports their ends, using two
 * scripted stacks in place of real converters. A test starts a job through the fixture, looks at
 * the tasks the stacks received, and then ends the remote ones by hand with a result or a failure;
 * local ones end while they are being handed over. The outcome is read from the fixture's signal
 * log and from the CONVERTED event, which a job sends once. Since a job starts on a later turn of
 * the event loop, posted events must be delivered before tasks are looked at.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ConversionFormats.h"
#include "ConvertFixture.h"

using namespace Folvex::Test;
using Kestrix::PDF::Convertation::ConverterServices;
using Task = Kestrix::PDF::Converter::AbstractConverter::Task;
using ErrorType = Kestrix::PDF::Converter::AbstractConverter::ErrorType;

namespace {

// A remote stack that leaves its tasks running and a local one that finishes them at once,
// with the formats of the real stacks.
struct FakeStacks {
    // No pair of source and target formats is offered by both stacks, so the stack that receives a
    // task shows which formats were matched.
    std::shared_ptr<ScriptedConverter> remote =
        std::make_shared<ScriptedConverter>(std::map<QString, QStringList>{
            {"pdf", {"docx", "html", "txt", "epub"}}, {"docx", {"pdf"}}, {"html", {"pdf"}}});
    std::shared_ptr<ScriptedConverter> local =
        std::make_shared<ScriptedConverter>(std::map<QString, QStringList>{
            {"pdf", {"jpg", "png", "bmp"}}, {"jpg", {"pdf"}}, {"png", {"pdf"}}});

    FakeStacks() {
        // Completing the task inside the callback means its result arrives before the hand-over
        // has returned, so the controller must already know the task by then. The lambda captures
        // this, so a copied FakeStacks would still call into the original.
        local->onConvert = [this](const Task& task) {
            local->Complete(task);
            return true;
        };
    }
    // The order matters: the controller asks the remote stack first. The pointers are shared, so a
    // test sees the very tasks the controller hands out.
    ConverterServices Services() const { return {{remote, local}, nullptr, nullptr}; }
};

class ConvertJobTest : public ::testing::Test {
protected:
    // Declared before the fixture, whose initializer calls Services() on it; members are built in
    // this order and destroyed in reverse.
    FakeStacks stacks;
    ConvertFixture f{stacks.Services()};
};

// An empty string stands for a stack that received nothing, which is how the table below writes
// it.
QString DestinationName(const std::vector<Task>& tasks) {
    return tasks.empty() ? QString() : QFileInfo(tasks.front().destination).fileName();
}

}  // namespace

TEST(ConvertJob, EachFileGoesToTheFirstStackThatConvertsItsSuffix) {
    struct Row {
        QString file, format, remoteTask, localTask;
        QStringList log;
    };
    // The new suffix is added to the whole name, as in report.docx.pdf, and case is ignored in
    // both suffix and format, so scan.JPG to "pdf" works. A PDF asked for as PDF is reported as
    // finished without any task. An unknown source suffix and an unknown target format give
    // different signals.
    const std::vector<Row> rows = {
        {"report.docx", "PDF", "report.docx.pdf", "", {}},
        {"book.pdf", "Word", "book.pdf.docx", "", {}},
        {"book.pdf", "JPEG", "", "book.pdf.jpg", {"convertationFinished book.pdf -> book.pdf.jpg"}},
        {"scan.JPG", "pdf", "", "scan.JPG.pdf", {"convertationFinished scan.JPG -> scan.JPG.pdf"}},
        {"book.pdf", "PDF", "", "", {"convertationFinished book.pdf -> book.pdf"}},
        {"notes.odt", "PDF", "", "", {"unsupportedFormat"}},
        {"book.pdf", "Spreadsheet", "", "", {"invalidExtention"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.file + " to " + row.format).toStdString());
        // Tasks and log entries pile up, so each row needs its own stacks and controller.
        FakeStacks stacks;
        ConvertFixture f(stacks.Services());
        f.Convert({row.file}, row.format);
        EXPECT_EQ(DestinationName(stacks.remote->tasks), row.remoteTask);
        EXPECT_EQ(DestinationName(stacks.local->tasks), row.localTask);
        EXPECT_EQ(f.log, row.log);
        // Only a row with a local task may leave files behind; in particular, PDF to PDF must not
        // write a copy.
        EXPECT_TRUE(f.outFiles().isEmpty() || !row.localTask.isEmpty());
    }
}

TEST_F(ConvertJobTest, StartsOnALaterTurnOfTheEventLoop) {
    f.controller->convertFiles({f.url("a.docx")}, "PDF", f.outFolder(), false);
    EXPECT_FALSE(f.controller->convertationInProgress());
    // Delivers what convertFiles posted, without waiting on timers; this alone is enough to start
    // the job.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(f.controller->convertationInProgress());
    EXPECT_EQ(f.controller->convertationFilesCount(), 1);
    ASSERT_EQ(stacks.remote->tasks.size(), 1u);
    EXPECT_EQ(stacks.remote->tasks[0].destination, f.path("out/a.docx.pdf"));
}

TEST(ConvertJob, ReportsEachOutcomeOfARemoteFile) {
    struct Row {
        const char* name;
        std::function<bool(ScriptedConverter&, const Task&)> script;  // runs in ConvertFile
        bool endsAtOnce;  // otherwise the test ends the task through `finish`
        std::function<void(ScriptedConverter&, const Task&)> finish;
        QStringList log;
        std::string converted;
    };
    auto running = [](ScriptedConverter&, const Task&) { return true; };
    // Each row gives the script for the hand-over, the way the task ends, and the expected log and
    // event. Uploading 50 of 200 bytes is logged as 25 percent. An empty result path counts as a
    // failure even though it comes with Finished, and a file rejected as invalid has its own
    // signal but is still counted as unconverted.
    const std::vector<Row> rows = {
        {"progress then result",
         running,
         false,
         [](ScriptedConverter& c, const Task& t) {
             emit c.ConvertationStarted(t.source);
             emit c.UploadProgress(t.source, 50, 200);
             emit c.UploadProgress(t.source, 10, 0);  // unknown total: no percentage
             emit c.ConvertationProgress(t.source, 40);
             emit c.DownloadProgress(t.source, 300, 300);
             c.Complete(t);
         },
         {"convertationStarted a.docx", "fileUploadProgress a.docx 25",
          "fileConvertationProgress a.docx 40", "fileDownloadProgress a.docx 100",
          "convertationFinished a.docx -> a.docx.pdf", "inProgress 0"},
         "SUCCESS=YES CANCELED=NO UNCONVERTED=0"},
        {"rejected as invalid",
         running,
         false,
         [](ScriptedConverter& c, const Task& t) {
             emit c.Failed(t.source, ErrorType::InvalidOrEncrypted);
         },
         {"fileInvalidOrEncrypted a.docx", "inProgress 0"},
         "SUCCESS=NO CANCELED=NO UNCONVERTED=1"},
        {"network failure",
         running,
         false,
         [](ScriptedConverter& c, const Task& t) {
             emit c.Failed(t.source, ErrorType::NetworkError);
         },
         {"failed a.docx", "inProgress 0"},
         "SUCCESS=NO CANCELED=NO UNCONVERTED=1"},
        {"result not saved",
         running,
         false,
         [](ScriptedConverter& c, const Task& t) { emit c.Finished(t.source, QString()); },
         {"failed a.docx", "inProgress 0"},
         "SUCCESS=NO CANCELED=NO UNCONVERTED=1"},
        {"refused without a signal",
         [](ScriptedConverter&, const Task&) { return false; },
         true,
         nullptr,
         {"failed a.docx", "inProgress 0"},
         "SUCCESS=NO CANCELED=NO UNCONVERTED=1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeStacks stacks;
        ConvertFixture f(stacks.Services());
        stacks.remote->onConvert = [&](const Task& t) { return row.script(*stacks.remote, t); };
        // Writes down whether the job still runs at the moment the outcome signal is sent. It is
        // connected after the fixture's own recording, so its line follows the outcome. The
        // expected 0 means that a listener already finds the controller idle.
        auto noteProgress = [&f] {
            f.log << QString("inProgress %1").arg(f.controller->convertationInProgress());
        };
        using C = Kestrix::PDF::Convertation::ConverterController;
        QObject::connect(f.controller.get(), &C::convertationFinished, noteProgress);
        QObject::connect(f.controller.get(), &C::failed, noteProgress);
        QObject::connect(f.controller.get(), &C::fileInvalidOrEncrypted, noteProgress);
        f.Convert({"a.docx"}, "PDF");
        // A refused task is recorded as well, so this holds for the row whose script returns
        // false.
        ASSERT_EQ(stacks.remote->tasks.size(), 1u);
        // The refused row has no finish function, and calling an empty std::function would throw;
        // its job has already ended inside Convert.
        if (!row.endsAtOnce) {
            EXPECT_TRUE(f.controller->convertationInProgress());
            row.finish(*stacks.remote, stacks.remote->tasks[0]);
        }
        EXPECT_EQ(f.log, row.log);
        EXPECT_EQ(f.ConvertedEvents(), std::vector<std::string>{row.converted});
        EXPECT_FALSE(f.controller->convertationInProgress());
    }
}

TEST(ConvertJob, TheLastTaskEndsTheJobOnceAndAnyConvertedFileMakesItASuccess) {
    struct Row {
        std::vector<bool> converts;  // per file, ended in list order
        std::string converted;
    };
    // For example, {false, true} fails f0.docx and converts f1.docx: one result is enough for
    // SUCCESS=YES, and the failure shows as UNCONVERTED=1.
    const std::vector<Row> rows = {
        {{true, true, false}, "SUCCESS=YES CANCELED=NO UNCONVERTED=1"},
        {{false, true}, "SUCCESS=YES CANCELED=NO UNCONVERTED=1"},
        {{false, false}, "SUCCESS=NO CANCELED=NO UNCONVERTED=2"},
        {{true, true}, "SUCCESS=YES CANCELED=NO UNCONVERTED=0"},
    };
    for (const Row& row : rows) {
        FakeStacks stacks;
        ConvertFixture f(stacks.Services());
        QStringList names;
        // The names must differ, because a file listed twice gets only one task.
        for (size_t i = 0; i < row.converts.size(); ++i) names << QString("f%1.docx").arg(i);
        f.Convert(names, "PDF");
        ASSERT_EQ(stacks.remote->tasks.size(), row.converts.size());
        for (size_t i = 0; i < row.converts.size(); ++i) {
            // Checked before each task ends, so an event sent while others are still open would be
            // caught.
            EXPECT_TRUE(f.ConvertedEvents().empty());
            const Task& task = stacks.remote->tasks[i];
            if (row.converts[i])
                stacks.remote->Complete(task);
            else
                emit stacks.remote->Failed(task.source, ErrorType::ServiceError);
        }
        EXPECT_EQ(f.ConvertedEvents(), std::vector<std::string>{row.converted});
    }
}

TEST_F(ConvertJobTest, CancelEndsTheJobAndLateReportsFindNoTask) {
    f.Convert({"a.docx", "b.docx"}, "PDF");
    ASSERT_EQ(stacks.remote->tasks.size(), 2u);
    f.controller->cancelConvertation();
    // Both stacks are told to cancel, although only the remote one has tasks.
    EXPECT_EQ(stacks.remote->cancelCalls, 1);
    EXPECT_EQ(stacks.local->cancelCalls, 1);
    EXPECT_FALSE(f.controller->convertationInProgress());
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=NO CANCELED=YES UNCONVERTED=0"});

    // Stacks may still report after a cancel. A late result and a late failure must both be
    // dropped, with no log line and no second event.
    stacks.remote->Complete(stacks.remote->tasks[0]);
    emit stacks.remote->Failed(stacks.remote->tasks[1].source, ErrorType::NetworkError);
    EXPECT_TRUE(f.log.isEmpty());
    EXPECT_EQ(f.ConvertedEvents().size(), 1u);
}

TEST_F(ConvertJobTest, CancelWhileTheServiceIsAskedStopsPlanning) {
    int checks = 0;
    // The stack is asked before each file is handed over, and the cancel comes from inside that
    // question. The first file already has its task; the second gets none although the answer is
    // true, and the third is not even asked about, so the count stays at 2.
    stacks.remote->onAvailability = [&] {
        if (++checks == 2) f.controller->cancelConvertation();
        return true;
    };
    f.Convert({"a.docx", "b.docx", "c.docx"}, "PDF");
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(stacks.remote->tasks.size(), 1u);
    EXPECT_FALSE(f.controller->convertationInProgress());
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=NO CANCELED=YES UNCONVERTED=0"});
}

TEST_F(ConvertJobTest, ATaskEndingWhileTheServiceIsAskedEndsTheJobWhenPlanningStops) {
    // The first task ends inside the availability check of the second, which then fails.
    int checks = 0;
    stacks.remote->onAvailability = [&] {
        if (++checks == 1) return true;
        stacks.remote->Complete(stacks.remote->tasks[0]);
        // At this point no task is open, but planning is not over, so the job must not end yet.
        EXPECT_EQ(f.ConvertedEvents().size(), 0u);
        return false;
    };
    f.Convert({"a.docx", "b.docx"}, "PDF");
    EXPECT_EQ(f.log, QStringList({"convertationFinished a.docx -> a.docx.pdf",
                                  "convertServiceUnavailable"}));
    // The file that met the unavailable service never became a task and is not counted as
    // unconverted; the one result makes the job a success.
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=YES CANCELED=NO UNCONVERTED=0"});
    EXPECT_FALSE(f.controller->convertationInProgress());
}

TEST_F(ConvertJobTest, AFileListedTwiceIsConvertedOnce) {
    f.Convert({"a.docx", "a.docx"}, "PDF");
    // Stacks report by source path alone, so two tasks for the same source could not be told
    // apart.
    ASSERT_EQ(stacks.remote->tasks.size(), 1u);
    stacks.remote->Complete(stacks.remote->tasks[0]);
    EXPECT_EQ(f.log, QStringList{"convertationFinished a.docx -> a.docx.pdf"});
    EXPECT_EQ(f.ConvertedEvents().size(), 1u);
}

TEST_F(ConvertJobTest, FilesThatAreNotLocalFail) {
    // A remote address is not fetched: the file fails before any stack sees it and is logged by
    // the last part of its path.
    f.controller->convertFiles({QUrl("https://example.org/a.docx")}, "PDF", f.outFolder(), false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(stacks.remote->tasks.empty());
    EXPECT_EQ(f.log, QStringList{"failed a.docx"});
    EXPECT_EQ(f.Check(QUrl("https://example.org/a.pdf")),
              Kestrix::PDF::Convertation::ConverterController::FileInvalid);
}

TEST_F(ConvertJobTest, WithoutDestinationResultsGoToTheDocumentsFolder) {
    QTemporaryDir config;
    const QString documents = config.filePath("My Documents");
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // On Linux desktops this file in the configuration folder names the user's folders. The space
    // in the path shows that the quoted value is read whole.
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    // The write is buffered, so the file must be closed before the controller can read the entry.
    dirs.close();
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    f.controller->convertFiles({f.url("a.docx")}, "PDF", QUrl(), false);
    // The job has to start while the variable still points to the test's configuration, so it is
    // put back only afterwards.
    QCoreApplication::sendPostedEvents();
    qputenv("XDG_CONFIG_HOME", previous);
    ASSERT_EQ(stacks.remote->tasks.size(), 1u);
    EXPECT_EQ(stacks.remote->tasks[0].destination, documents + "/a.docx.pdf");
    // The folder did not exist before, so the job must have created it.
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

TEST_F(ConvertJobTest, CancelWithoutAJobStillReportsItWithNoTimeSpent) {
    f.controller->cancelConvertation();
    // Even without a job there is exactly one event, and with no start time the duration is zero
    // rather than a difference from an invalid date.
    ASSERT_EQ(f.tracker->events.size(), 1u);
    EXPECT_EQ(f.tracker->events[0].parameters.at("PROCESSING_TIME"), "00:00:00");
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=NO CANCELED=YES UNCONVERTED=0"});
}

TEST(ConvertJob, ElapsedTimeIsHoursMinutesSecondsAcrossMidnight) {
    using Kestrix::PDF::Convertation::CalcConvertationTime;
    const QDateTime evening(QDate(2026, 3, 1), QTime(23, 59, 50));
    EXPECT_EQ(CalcConvertationTime(QDateTime(), evening), "00:00:00");
    // 65 seconds after 23:59:50 is 00:00:55 on the next day. Comparing only the clock times would
    // go negative; with the dates it is 1 minute 5 seconds.
    EXPECT_EQ(CalcConvertationTime(evening, evening.addSecs(65)), "00:01:05");
    EXPECT_EQ(CalcConvertationTime(evening, evening.addSecs(2 * 3600 + 20)), "02:00:20");
}
