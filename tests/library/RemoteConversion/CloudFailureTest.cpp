/*
 * Breaks conversions at different steps and checks which error type the client reports, that it
 * does so once, and that no unwanted file stays behind. Most of the work is a table in which one
 * step of the service double gets a bad answer while the other steps behave normally. Separate
 * tests cover trouble on the client's side: a vanished source, a taken destination, a full disk,
 * refused tasks and an incomplete configuration. Failures of accepted tasks arrive as signals
 * through the event loop, so the tests wait for them.
 */
#include <QTemporaryDir>
#include <QTest>

#include "CloudClientFixture.h"
#include "SmallDisk.h"

namespace Kestrix::Testing {
namespace {

using PDF::Converter::CloudController;
using PDF::Converter::CloudServiceConfig;
using Process = FakeConversionService::Process;
using Step = FakeConversionService::Step;
using ErrorType = PDF::Converter::AbstractConverter::ErrorType;

HttpResponse Html(int status) {
    return TextAnswer("<html><body>Sorry</body></html>", "text/html", status);
}

// Such a request ends only when the client's own timeout runs out, so the cases using it also
// shorten that timeout.
HttpResponse Never() {
    HttpResponse response;
    response.never = true;
    return response;
}

// The connection closes partway through the 50,000 bytes, so some of the result arrives before the
// failure.
HttpResponse CutOff() {
    HttpResponse response = TextAnswer(QByteArray(50000, 'x'), "application/octet-stream");
    response.closeMidBody = true;
    return response;
}

struct FailureCase {
    const char* name;
    Step step;
    HttpResponse answer;
    ErrorType expected;
    // Does nothing by default, so a case names it just when it needs another timeout.
    std::function<void(CloudServiceConfig&)> tune = [](CloudServiceConfig&) {};
};

class CloudFailureTest : public CloudClientTest {
protected:
    // Runs one task against the double and expects exactly one Failed of `expected`,
    // nothing after it, and no file left among the results. An error answer in place
    // of the result is never reported as download progress.
    void ExpectFailure(CloudServiceConfig const& config, ErrorType expected,
                       bool resultBytesArrive) {
        CloudController client(config);
        SignalRecorder recorder(client);
        QString const source = Source("input.docx");
        ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("input.pdf"))));
        ASSERT_TRUE(recorder.WaitForEnds(1));
        QTest::qWait(50);  // room for a stray second completion to show up

        auto const failures = recorder.Of(Kind::Failed);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures.front().error, expected);
        EXPECT_EQ(recorder.Ends(), 1);
        // Being last matters as well as being single: no progress or other signal may follow the
        // failure.
        EXPECT_EQ(recorder.Events().back().kind, Kind::Failed);
        // Also catches a partly written result that was not cleaned up.
        EXPECT_TRUE(Results().isEmpty()) << Results().join(' ').toStdString();
        // Download progress is expected exactly when part of a real result was received.
        EXPECT_EQ(!recorder.Of(Kind::Download).empty(), resultBytesArrive);
    }
};

TEST_F(CloudFailureTest, EachFailingReplyEndsTheTaskWithItsErrorType) {
    auto shortTransfer = [](CloudServiceConfig& c) {
        // Brings the wait down from the fixture's 5000 ms.
        c.transferTimeout = std::chrono::milliseconds(300);
    };
    // The HTTP status and the body both count: "File saved." over HTTP 500 fails, and code 422
    // over HTTP 200 still means InvalidOrEncrypted. A code field is an error even when it is 0 and
    // stands beside a url or a good message. The upload message has to match to the full stop.
    // Replies that are missing or cut off are NetworkError; those that arrive but are unusable are
    // ServiceError. A conversion that never finishes is ServiceError too, once conversionTimeout
    // has passed.
    FailureCase const cases[] = {
        {"create refused with an error object", Step::Create,
         JsonAnswer({{"code", 401}, {"error", "bad key"}}, 401), ErrorType::ServiceError},
        {"create answered by an HTML error page", Step::Create, Html(503), ErrorType::ServiceError},
        {"create code 0 hides the url", Step::Create,
         JsonAnswer({{"code", 0}, {"url", "//127.0.0.1:1/process/P1"}}), ErrorType::ServiceError},
        {"create answered by HTML", Step::Create, Html(200), ErrorType::ServiceError},
        {"create answered empty", Step::Create, TextAnswer({}, "application/json"),
         ErrorType::ServiceError},
        {"create never answered", Step::Create, Never(), ErrorType::NetworkError, shortTransfer},
        {"start refused", Step::Start, JsonAnswer({{"code", 500}, {"error", "x"}}),
         ErrorType::ServiceError},
        {"start without upload address", Step::Start, JsonAnswer({{"url", "//127.0.0.1:1/u"}}),
         ErrorType::ServiceError},
        {"upload message without full stop", Step::Upload, JsonAnswer({{"message", "File saved"}}),
         ErrorType::ServiceError},
        {"upload with code 0", Step::Upload, JsonAnswer({{"code", 0}, {"message", "File saved."}}),
         ErrorType::ServiceError},
        {"upload saved but HTTP 500", Step::Upload, JsonAnswer({{"message", "File saved."}}, 500),
         ErrorType::ServiceError},
        {"status 422 over HTTP 422", Step::Status, JsonAnswer({{"code", 422}}, 422),
         ErrorType::InvalidOrEncrypted},
        {"status 422 over HTTP 200", Step::Status, JsonAnswer({{"code", 422}}),
         ErrorType::InvalidOrEncrypted},
        {"status 500", Step::Status, JsonAnswer({{"code", 500}}), ErrorType::ServiceError},
        {"status finished without output", Step::Status, JsonAnswer({{"step", "finished"}}),
         ErrorType::ServiceError},
        {"status answered empty", Step::Status, TextAnswer({}, "application/json"),
         ErrorType::ServiceError},
        {"status never finishes", Step::Status, JsonAnswer({{"step", "convert"}, {"percent", 5}}),
         ErrorType::ServiceError,
         [](CloudServiceConfig& c) { c.conversionTimeout = std::chrono::milliseconds(200); }},
        {"download not found", Step::Download, JsonAnswer({{"code", 404}}, 404),
         ErrorType::ServiceError},
        {"download is a JSON message", Step::Download, JsonAnswer({{"message", "expired"}}),
         ErrorType::ServiceError},
        {"download cut off", Step::Download, CutOff(), ErrorType::NetworkError},
        {"download empty", Step::Download, TextAnswer({}, "application/octet-stream"),
         ErrorType::ServiceError},
        {"download never answered", Step::Download, Never(), ErrorType::NetworkError,
         shortTransfer},
    };
    for (FailureCase const& c : cases) {
        SCOPED_TRACE(c.name);
        StartService();
        // Just this step is changed, so the task gets through the earlier steps normally and fails
        // where the case intends.
        service->SetAnswer(c.step, c.answer);
        // Read after StartService, because the address belongs to the new double; the case's own
        // timeouts are applied on top.
        CloudServiceConfig config = Config();
        c.tune(config);
        // The cut-off download is the one case in which result bytes arrive, and its closeMidBody
        // flag tells ExpectFailure to expect progress.
        ExpectFailure(config, c.expected, c.answer.closeMidBody);
        CheckRequests();
    }
}

TEST_F(CloudFailureTest, ABodyWrittenInPartsIsReadWhole) {
    service->SetOverride(Step::Status, [&](HttpRequest const&, Process const* process) {
        // A third of a JSON object does not parse, so the client has to gather the three parts,
        // sent 40 ms apart, before reading the status.
        HttpResponse answer = JsonAnswer(service->FinishedStatus(*process));
        answer.parts = 3;
        answer.partDelayMs = 40;
        return std::optional<HttpResponse>(answer);
    });
    CloudController client(Config());
    SignalRecorder recorder(client);
    ASSERT_TRUE(client.ConvertFile(MakeTask(Source("a.txt"), "pdf", Destination("a.pdf"))));
    ASSERT_TRUE(recorder.WaitForEnds(1));
    ASSERT_EQ(recorder.Of(Kind::Finished).size(), 1u);
    EXPECT_TRUE(ReadAll(Destination("a.pdf")) == service->ResultOf(ProcessOf("P1")));
}

TEST_F(CloudFailureTest, SourceGoneBeforeTheUploadIsAReadError) {
    service->SetOverride(Step::Start, [](HttpRequest const&, Process const* process) {
        HttpResponse answer = JsonAnswer(
            {{"upload", QJsonObject{{"url", QString("//127.0.0.1:1/upload/") + process->id}}}});
        // The delay leaves time to delete the source after the task was accepted but before the
        // client has an address to upload to.
        answer.delayMs = 200;
        return std::optional<HttpResponse>(answer);
    });
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const source = Source("vanishing.docx");
    ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("vanishing.pdf"))));
    // Has to come after ConvertFile, which refuses a source that is already missing and would then
    // send no signal.
    ASSERT_TRUE(QFile::remove(source));
    ASSERT_TRUE(recorder.WaitForEnds(1));
    ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::ReadError);
    // The failed read stops the task before an upload request goes out.
    EXPECT_EQ(service->Count(Step::Upload), 0);
}

TEST_F(CloudFailureTest, AnExistingDestinationIsNeverReplaced) {
    QString const destination = Destination("taken.pdf");
    QFile taken(destination);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("user's own file");
    // Closing writes the content out, so the client meets a complete file.
    taken.close();
    CloudController client(Config());
    SignalRecorder recorder(client);
    ASSERT_TRUE(client.ConvertFile(MakeTask(Source("taken.docx"), "pdf", destination)));
    ASSERT_TRUE(recorder.WaitForEnds(1));
    ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::WriteError);
    EXPECT_EQ(ReadAll(destination), "user's own file");
    // The result must not turn up under another name beside the user's file either.
    EXPECT_EQ(Results(), QStringList{"taken.pdf"});
    // The taken name is noticed before the result is requested, so no download is wasted.
    EXPECT_EQ(service->Count(Step::Download), 0);
}

// No room on the disk for the result: the task fails as a write, and nothing, not even an empty
// file, stays where the result would have gone.
TEST_F(CloudFailureTest, AFullDiskFailsTheTaskWithoutLeavingAnEmptyResult) {
    // Declared before the disk, so it is destroyed after it and the disk's path exists for as long
    // as the disk does.
    QTemporaryDir folder;
    Folvex::Test::SmallDisk disk(folder.filePath("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    // On a full disk a file can often still be created though its bytes find no room. That leaves
    // an empty file, which the client has to remove.
    ASSERT_TRUE(disk.LeaveFree(0));
    // A small result, held in the file's buffer until the very end.
    service->SetAnswer(Step::Download,
                       TextAnswer(QByteArray(3000, 'r'), "application/octet-stream"));
    // Since the 3000 bytes wait in a buffer, the lack of space may show only when they are
    // flushed, so a client that checked just its write calls would report success.
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const destination = QString::fromStdString(disk.PathOf("input.pdf"));
    ASSERT_TRUE(client.ConvertFile(MakeTask(Source("input.docx"), "pdf", destination)));
    ASSERT_TRUE(recorder.WaitForEnds(1));
    ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::WriteError);
    EXPECT_EQ(disk.Files(), std::vector<std::string>());
}

TEST_F(CloudFailureTest, RefusedTasksGetNoSignalAndSendNothing) {
    CloudController client(Config());
    SignalRecorder recorder(client);
    QString const source = Source("once.docx");
    // Accepted first and still running while the cases below are tried, because its replies are
    // handled once WaitForEnds lets the event loop run.
    ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("once.pdf"))));

    // The missing source borrows a path in the results folder where nothing was written. The last
    // case differs from the running task just in its destination, which shows that a source is
    // what may be in use once at a time.
    struct Case {
        const char* name;
        Converter::Task task;
    } const cases[] = {
        {"format with a dot", MakeTask(Source("dot.docx"), ".pdf", Destination("dot.pdf"))},
        {"missing source", MakeTask(Destination("missing.docx"), "pdf", Destination("m.pdf"))},
        {"folder as source",
         MakeTask(QFileInfo(source).absolutePath(), "pdf", Destination("f.pdf"))},
        {"second task for a running source", MakeTask(source, "pdf", Destination("twice.pdf"))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Refusal is told by the return value alone; a refused task gets no Failed signal.
        EXPECT_FALSE(client.ConvertFile(c.task));
    }
    ASSERT_TRUE(recorder.WaitForEnds(1));
    EXPECT_EQ(recorder.Of(Kind::Finished).size(), 1u);
    // One create request in total, the one of the accepted task.
    EXPECT_EQ(service->Count(Step::Create), 1);
    // Once the first task has ended, its source may be converted again.
    EXPECT_TRUE(client.ConvertFile(MakeTask(source, "pdf", Destination("again.pdf"))));
    // The recorder goes on counting, so two ends means the earlier one plus this one.
    ASSERT_TRUE(recorder.WaitForEnds(2));
    EXPECT_EQ(recorder.Of(Kind::Finished).size(), 2u);
}

TEST_F(CloudFailureTest, WithoutAKeyTheServiceIsUnavailableAndNothingIsSent) {
    for (QString const& key : {QString(), QString(kApiKey)}) {
        CloudServiceConfig config = Config();
        config.apiKey = key;
        // The first round has an address but no key; the second has the key but loses the address.
        // Either gap alone must make the service unavailable.
        if (!key.isEmpty()) {
            config.urlTemplate.clear();
        }
        CloudController client(config);
        SignalRecorder recorder(client);
        EXPECT_FALSE(client.DoesServiceAvailable());
        // The task is accepted even so: an incomplete configuration is reported by a signal, while
        // false is kept for tasks that are refused.
        EXPECT_TRUE(client.ConvertFile(MakeTask(Source("a.docx"), "pdf", Destination("a.pdf"))));
        EXPECT_TRUE(recorder.Events().empty());  // failures come through the event loop
        ASSERT_TRUE(recorder.WaitForEnds(1));
        ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
        EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::ServiceError);
    }
    // The same double serves both rounds, so this one check covers them both, the availability
    // checks included.
    EXPECT_TRUE(service->Requests().isEmpty());
}

}  // namespace
}  // namespace Kestrix::Testing
