/*
 * Interrupts conversions at different stages, by cancelling or by destroying the client, and
 * checks that receivers hear nothing afterwards. The tests share a pattern: slow down or observe
 * one step through the service double, wait until the client has reached it, interrupt, then give
 * late replies time to arrive before counting signals again. Where a cancelled task already has a
 * process on the service, a cancel request for it is expected as well.
 */
#include <QTest>

#include "CloudClientFixture.h"

namespace Kestrix::Testing {
namespace {

using PDF::Converter::CloudController;

TEST_F(CloudClientTest, CancelDuringUploadAbortsItAndDeletesTheProcess) {
    // Holding uploads keeps the task at this step, so the cancel is certain to fall while the body
    // is being sent.
    service->HoldUploads();
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const source = Source("big.docx", QByteArray(16 * 1024 * 1024, 'b'));
    ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("big.pdf"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->HeldUploads() == 1; }, 10000));

    EXPECT_TRUE(client.CancelConvertation());
    // Counted right after the cancel returns: signals sent up to this point are allowed, later
    // ones are not.
    size_t const signalsAtCancel = recorder.Events().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Cancel) == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->AbandonedUploads() == 1; }, 10000));

    EXPECT_TRUE(ProcessOf("P1").cancelled);
    EXPECT_TRUE(ProcessOf("P1").uploaded.isEmpty());
    // A stray signal could only come through the event loop, so it gets 50 ms to run before the
    // counts are compared.
    QTest::qWait(50);
    EXPECT_EQ(recorder.Events().size(), signalsAtCancel);
    EXPECT_EQ(recorder.Ends(), 0);
}

TEST_F(CloudClientTest, CancelDuringPollingSilencesTheHeldReplies) {
    // Answers held for 300 ms leave both status requests open when the cancel comes. The 500 ms
    // wait further down lasts beyond them, so a client that still listened would react within the
    // test.
    service->DelayStatus("P1", 300);
    service->DelayStatus("P2", 300);
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const first = Source("first.docx");
    QString const second = Source("second.docx");
    ASSERT_TRUE(client.ConvertFile(MakeTask(first, "pdf", Destination("first.pdf"))));
    ASSERT_TRUE(client.ConvertFile(MakeTask(second, "pdf", Destination("second.pdf"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Status) == 2; }, 10000));

    EXPECT_TRUE(client.CancelConvertation());
    size_t const signalsAtCancel = recorder.Events().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Cancel) == 2; }, 10000));
    QTest::qWait(500);  // past the held status answers

    EXPECT_TRUE(ProcessOf("P1").cancelled);
    EXPECT_TRUE(ProcessOf("P2").cancelled);
    EXPECT_EQ(recorder.Events().size(), signalsAtCancel);
    EXPECT_EQ(recorder.Ends(), 0);
    EXPECT_EQ(service->Count(Step::Download), 0);
    EXPECT_TRUE(Results().isEmpty());
}

TEST_F(CloudClientTest, CancelBeforeTheProcessExistsSendsNoDelete) {
    HttpResponse held;
    // The create request is never answered, so the client does not learn of a process and has
    // nothing it could ask the service to delete.
    held.never = true;
    service->SetAnswer(Step::Create, held);
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const source = Source("early.docx");
    ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("early.pdf"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Create) == 1; }, 10000));

    EXPECT_TRUE(client.CancelConvertation());
    QTest::qWait(50);
    EXPECT_EQ(service->Count(Step::Cancel), 0);
    EXPECT_TRUE(recorder.Events().empty());
    // The source is free again for a new task.
    EXPECT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("early.pdf"))));
}

// Cancels the client from inside the first signal of one kind, before any other
// receiver of that signal runs.
void CancelOnFirst(CloudController& client, SignalRecorder::Kind kind) {
    using Converter = PDF::Converter::AbstractConverter;
    // The connections below copy this lambda, so they have separate done flags. That does no harm:
    // a connection passes one fixed kind, so just the one matching the requested kind can cancel.
    // The client is held by reference and has to outlive the copies, which it does because the
    // connections end with it.
    auto cancelOnce = [&client, kind, done = false](SignalRecorder::Kind seen) mutable {
        if (seen == kind && !done) {
            done = true;
            client.CancelConvertation();
        }
    };
    QObject::connect(&client, &Converter::ConvertationStarted,
                     [=](QString const&) mutable { cancelOnce(SignalRecorder::Kind::Started); });
    QObject::connect(
        &client, &Converter::ConvertationProgress,
        [=](QString const&, double) mutable { cancelOnce(SignalRecorder::Kind::Progress); });
    QObject::connect(&client, &Converter::ConvertationFinished, [=](QString const&) mutable {
        cancelOnce(SignalRecorder::Kind::ConversionDone);
    });
    QObject::connect(
        &client, &Converter::UploadProgress,
        [=](QString const&, qint64, qint64) mutable { cancelOnce(SignalRecorder::Kind::Upload); });
    QObject::connect(&client, &Converter::DownloadProgress,
                     [=](QString const&, qint64, qint64) mutable {
                         cancelOnce(SignalRecorder::Kind::Download);
                     });
}

TEST_F(CloudClientTest, AReceiverMayCancelFromAnySignal) {
    for (Kind const kind :
         {Kind::Upload, Kind::Started, Kind::Progress, Kind::ConversionDone, Kind::Download}) {
        SCOPED_TRACE(static_cast<int>(kind));
        StartService();
        CloudController client(Config());
        // Qt calls receivers in the order they were connected. Connecting this one before the
        // recorder makes the cancel happen first, while the recorder still hears the signal that
        // is under way.
        CancelOnFirst(client, kind);
        SignalRecorder recorder(client);  // runs after the cancelling receiver
        QString const source = Source("cancelled.docx");
        ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("cancelled.pdf"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Cancel) == 1; }, 10000));
        QTest::qWait(50);

        ASSERT_FALSE(recorder.Events().empty());
        // The signal that carried the cancel must be the last one recorded; anything after it
        // would mean that the task went on.
        EXPECT_EQ(recorder.Events().back().kind, kind);
        EXPECT_EQ(recorder.Events().back().source, source);
        // Progress, for example, comes twice in an undisturbed run, at 25 and 100, so a count of
        // one shows that the rest was cut off.
        EXPECT_EQ(recorder.Of(kind).size(), 1u);
        EXPECT_EQ(recorder.Ends(), 0);
        EXPECT_TRUE(Results().isEmpty());
        // The next round replaces the double, and TearDown would see just the last one, so this
        // round's requests are checked here.
        CheckRequests();
    }
}

TEST_F(CloudClientTest, DestroyingTheClientMidTaskEmitsNothing) {
    service->DelayStatus("P1", 200);
    auto client = std::make_unique<CloudController>(Config());
    SignalRecorder recorder(*client);
    ASSERT_TRUE(client->ConvertFile(MakeTask(Source("a.docx"), "pdf", Destination("a.pdf"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Count(Step::Status) == 1; }, 10000));
    size_t const signalsBefore = recorder.Events().size();
    client.reset();
    // The status answer was delayed by 200 ms; waiting 300 ms lets it arrive after the client is
    // gone.
    QTest::qWait(300);
    EXPECT_EQ(recorder.Events().size(), signalsBefore);
    EXPECT_TRUE(Results().isEmpty());
}

}  // namespace
}  // namespace Kestrix::Testing
