/*
 * Follows conversions that succeed, from the availability check to the result file. The first test
 * checks a full run from several sides: the signals, the requests the double received, the file
 * written and the log. The second bends one status or download answer per case and expects the
 * whole result anyway. The third runs two tasks in one client and checks that their replies are
 * not mixed up.
 */
#include <glog/logging.h>

#include <QJsonArray>
#include <QTest>

#include "CloudClientFixture.h"

namespace Kestrix::Testing {
namespace {

using PDF::Converter::CloudController;

// Collects every log line, verbose traces included.
class LogCapture : public google::LogSink {
public:
    // The previous verbosity is kept and restored by the destructor, because FLAGS_v is global and
    // would otherwise change the tests that follow.
    LogCapture() : m_verbosity(FLAGS_v) {
        FLAGS_v = 30;
        google::AddLogSink(this);
    }
    ~LogCapture() override {
        // glog holds a plain pointer to the sink, so it must be taken out before the object goes.
        google::RemoveLogSink(this);
        FLAGS_v = m_verbosity;
    }
    void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, size_t length) override {
        // The text comes with a length, which is used instead of relying on a terminating zero.
        m_text += QString::fromUtf8(message, static_cast<int>(length)) + '\n';
    }
    QString const& Text() const { return m_text; }

private:
    int m_verbosity;
    QString m_text;
};

std::vector<double> Percents(SignalRecorder const& recorder) {
    std::vector<double> percents;
    for (auto const& event : recorder.Of(SignalRecorder::Kind::Progress)) {
        percents.push_back(event.percent);
    }
    return percents;
}

TEST_F(CloudClientTest, FullConversionAtTheDefaultPollInterval) {
    LogCapture log;
    auto config = Config();
    // Replaces the fixture's 10 ms interval, so this run waits between its status requests as a
    // real one would.
    config.pollInterval = std::chrono::milliseconds(1000);
    CloudController client(config);
    SignalRecorder recorder(client);
    // 16 bytes repeated 40,000 times make 640,000 bytes.
    QByteArray const content = QByteArray("office document ").repeated(40000);
    // A space, # and ? have a meaning of their own in URLs, and the extension is in capitals. The
    // checks further down expect the name and "DOCX" to reach the service unchanged.
    QString const source = Source("Report #3?.DOCX", content);
    QString const destination = Destination("Report #3?.DOCX.pdf");

    ASSERT_TRUE(client.DoesServiceAvailable());
    ASSERT_TRUE(client.ConvertFile(MakeTask(source, "pdf", destination)));
    ASSERT_TRUE(recorder.WaitForEnds(1));

    // "started" follows the upload, not the start request, and the two progress signals match the
    // two status answers, 25 and then 100 percent.
    EXPECT_EQ(recorder.Sequence(source), QStringList({"upload", "started", "progress", "progress",
                                                      "converted", "download", "finished"}));
    EXPECT_EQ(Percents(recorder), (std::vector<double>{25, 100}));
    auto const uploads = recorder.Of(Kind::Upload);
    // Progress counts the document's own 640,000 bytes, without what the request wraps around
    // them.
    EXPECT_EQ(uploads.back().done, content.size());
    EXPECT_EQ(uploads.back().total, content.size());
    QByteArray const expected = service->ResultOf(ProcessOf("P1"));
    auto const downloads = recorder.Of(Kind::Download);
    EXPECT_EQ(downloads.back().done, expected.size());
    EXPECT_EQ(downloads.back().total, expected.size());
    ASSERT_EQ(recorder.Of(Kind::Finished).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Finished).front().result, destination);
    // Compared as a bool, so a mismatch does not print both files into the test output.
    EXPECT_TRUE(ReadAll(destination) == expected);
    EXPECT_EQ(Results(), QStringList{"Report #3?.DOCX.pdf"});

    QList<Step> steps;
    for (auto const& recorded : service->Requests()) {
        steps.append(recorded.step);
    }
    // Start goes before Upload because its answer carries the address to which the document is
    // uploaded.
    EXPECT_EQ(steps, (QList<Step>{Step::Availability, Step::Create, Step::Start, Step::Upload,
                                  Step::Status, Step::Status, Step::Download}));
    FakeConversionService::Process const& process = ProcessOf("P1");
    EXPECT_EQ(process.inputFormat, "DOCX");
    EXPECT_EQ(process.outputFormat, "pdf");
    EXPECT_EQ(process.uploadedName, "Report #3?.DOCX");
    EXPECT_TRUE(process.uploaded == content);

    EXPECT_TRUE(log.Text().contains("Successfully created task for id: 0"));
    EXPECT_TRUE(log.Text().contains("is finished. Converted file size: "));
    // Verbose traces are on during the run, so this also covers messages that are normally hidden.
    EXPECT_FALSE(log.Text().contains(kApiKey));
}

struct VariantCase {
    const char* name;
    QString format;
    std::function<void(FakeConversionService&)> arrange;
    QString resultSuffix;  // appended to the requested destination
    std::vector<double> percents;
    qint64 lastDownloadTotal;  // -1: the result's size
};

TEST_F(CloudClientTest, StatusAndDownloadVariantsStillDeliverTheWholeResult) {
    using Process = FakeConversionService::Process;
    // Builds a script that reports a finished conversion on the first poll with one thing changed.
    // That is why its cases expect {100}, without the 25 of a normal first poll.
    auto finishedWith = [](std::function<void(QJsonObject&)> edit) {
        return [edit](FakeConversionService& double_) {
            double_.SetStatusScript([&double_, edit](Process const& process, int) {
                QJsonObject status = double_.FinishedStatus(process);
                edit(status);
                return status;
            });
        };
    };
    auto setOutput = [](QString const& key, QJsonValue value) {
        return [key, value](QJsonObject& status) {
            // toObject() returns a copy, so the edited output has to be put back into the status.
            QJsonObject output = status["output"].toObject();
            output[key] = value;
            status["output"] = output;
        };
    };
    // Sends the double's usual result bytes and lets the case change just how the reply is
    // delivered.
    auto downloadAnswer = [](std::function<void(HttpResponse&)> edit) {
        return [edit](FakeConversionService& double_) {
            double_.SetOverride(
                Step::Download, [&double_, edit](HttpRequest const&, Process const* p) {
                    HttpResponse response =
                        TextAnswer(double_.ResultOf(*p), "application/octet-stream");
                    edit(response);
                    return std::optional<HttpResponse>(response);
                });
        };
    };

    // A percent of -1 is what receivers get when the status names none. A reported extension is
    // appended, so a "doc" request ends in ".doc.docx", but "pdf/../../evil" is ignored. A
    // reported size of 17 becomes the download total even though more bytes arrive, while
    // 3,000,000,000, above the signed 32-bit maximum of 2,147,483,647, is passed over for the real
    // length.
    VariantCase const cases[] = {
        {"status without percent",
         "pdf",
         [](FakeConversionService& double_) {
             // Poll 0 answers "queued" and later polls answer finished. With percent removed from
             // both, two signals of -1 are expected.
             double_.SetStatusScript([&double_](Process const& process, int poll) {
                 QJsonObject status =
                     poll == 0 ? QJsonObject{{"step", "queued"}} : double_.FinishedStatus(process);
                 status.remove("percent");
                 return status;
             });
         },
         "",
         {-1, -1},
         -1},
        {"service reports another extension",
         "doc",
         [](FakeConversionService& double_) { double_.SetResultExtension("docx"); },
         ".docx",
         {25, 100},
         -1},
        {"unknown extension is not taken",
         "pdf",
         finishedWith(setOutput("ext", "pdf/../../evil")),
         "",
         {100},
         -1},
        {"size beyond 32 bits",
         "pdf",
         finishedWith(setOutput("size", 3000000000.0)),
         "",
         {100},
         -1},
        {"size differs from the reply length",
         "pdf",
         finishedWith(setOutput("size", 17)),
         "",
         {100},
         17},
        {"chunked in timed parts",
         "pdf",
         downloadAnswer([](HttpResponse& r) {
             r.chunked = true;
             r.parts = 4;
             r.partDelayMs = 30;
         }),
         "",
         {25, 100},
         -1},
    };
    for (VariantCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double for each case, so the process is P1 again and the request counts start from
        // zero.
        StartService();
        c.arrange(*service);
        CloudController client(Config());
        SignalRecorder recorder(client);
        QString const source = Source(QString("%1.txt").arg(c.name));
        QString const destination = Destination(QString("%1.%2").arg(c.name, c.format));

        ASSERT_TRUE(client.ConvertFile(MakeTask(source, c.format, destination)));
        ASSERT_TRUE(recorder.WaitForEnds(1));

        QByteArray const expected = service->ResultOf(ProcessOf("P1"));
        auto const finished = recorder.Of(Kind::Finished);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished.front().result, destination + c.resultSuffix);
        EXPECT_TRUE(ReadAll(destination + c.resultSuffix) == expected);
        EXPECT_EQ(Percents(recorder), c.percents);
        auto const downloads = recorder.Of(Kind::Download);
        ASSERT_FALSE(downloads.empty());
        EXPECT_EQ(downloads.back().done, expected.size());
        EXPECT_EQ(downloads.back().total,
                  c.lastDownloadTotal < 0 ? expected.size() : c.lastDownloadTotal);
        // The name is a plain C string; wrapping one side in std::string compares the text instead
        // of two pointers.
        if (c.name == std::string("chunked in timed parts")) {
            // Four parts sent 30 ms apart must show up as gradual progress, not as one signal at
            // the end.
            EXPECT_GE(downloads.size(), 2u);
        }
        EXPECT_EQ(service->Count(Step::Download), 1);
        CheckRequests();
    }
}

TEST_F(CloudClientTest, TwoTasksAtOnceKeepTheirOwnReplies) {
    // One process answers slowly, so many poll ticks pass while its status is out.
    service->DelayStatus("P1", 250);
    CloudController client(Config());
    SignalRecorder recorder(client);
    std::pair<QString, QByteArray> const inputs[] = {{"first.docx", "first source"},
                                                     {"second.pptx", "second source"}};
    for (auto const& [name, content] : inputs) {
        ASSERT_TRUE(
            client.ConvertFile(MakeTask(Source(name, content), "pdf", Destination(name + ".pdf"))));
    }
    ASSERT_TRUE(recorder.WaitForEnds(2));

    for (auto const& [name, content] : inputs) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(recorder.Of(Kind::Finished, SourcePath(name)).size(), 1u);
        // Looked up by uploaded name, since the two create requests may reach the service in
        // either order and the ids would then be swapped.
        FakeConversionService::Process const& process = ProcessFor(name);
        EXPECT_EQ(process.uploaded, content);
        EXPECT_TRUE(ReadAll(Destination(name + ".pdf")) == service->ResultOf(process));
        // At a 10 ms interval about 25 ticks pass during the 250 ms answer. A maximum of one shows
        // that a tick does not send a second status request while one is open.
        EXPECT_EQ(process.maxStatusInFlight, 1);
        EXPECT_EQ(process.downloads, 1);
        // One poll at 25 percent and one at 100, for the slow process as well.
        EXPECT_EQ(process.statusPolls, 2);
    }
    EXPECT_EQ(recorder.Ends(), 2);
}

}  // namespace
}  // namespace Kestrix::Testing
