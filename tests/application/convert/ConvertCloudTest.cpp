/*
 * Runs conversions through the real cloud client against a local HTTPS service and compares
 * signals, output files and statistics events with what the service answered. CloudSetup starts
 * the service first, because the client's configuration needs its URL, and the client is then
 * handed to a ConvertFixture. Tests script the service for one step, start a conversion and wait
 * until the controller is idle.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <QtTest/QTest>
#include <utility>

#include "ConvertFixture.h"
#include "FakeConversionService.h"
#include "TestPki.h"
#include "kestrix/remote/CloudController.h"

using namespace Folvex::Test;
using Kestrix::Testing::FakeConversionService;
using Kestrix::Testing::HttpRequest;
using Kestrix::Testing::HttpResponse;
using Step = FakeConversionService::Step;

namespace {

constexpr const char* kApiKey = "Q7fi0VuT1tMw8NsJ6pCz8DdQ6tBm4UzP9tCk7uRpLaNrSnBaFuErYtNcSpLdIr2e";

// The controller with the real cloud client talking to a local HTTPS double of the service.
class CloudSetup {
public:
    // The order matters: the service must listen before its URL template is read, and the client
    // must know the test certificate authority and the same key as the service.
    CloudSetup() {
        const auto& pki = Kestrix::Testing::TestPki::Shared();
        EXPECT_TRUE(pki.IsValid());
        service = std::make_unique<FakeConversionService>(pki.ServerCertificate(), pki.ServerKey(),
                                                          kApiKey);
        EXPECT_TRUE(service->Listen());
        Kestrix::PDF::Converter::CloudServiceConfig config;
        config.urlTemplate = service->UrlTemplate();
        config.apiKey = kApiKey;
        config.caCertificates = pki.CaCertificates();
        // A short interval keeps the repeated status requests from slowing the tests down.
        config.pollInterval = std::chrono::milliseconds(10);
        f = std::make_unique<ConvertFixture>(
            std::make_shared<Kestrix::PDF::Converter::CloudController>(config));
        f->MakeFile("report.docx", "office document");
    }
    // The service collects problems it notices during a test; checking them here covers each test
    // that uses this class without a line of its own.
    ~CloudSetup() {
        EXPECT_TRUE(service->Problems().isEmpty()) << service->Problems().join('\n').toStdString();
    }

    void ConvertReport() {
        f->Convert({"report.docx"}, "PDF");
        // Convert processes events only once, while the network exchange needs many turns of the
        // event loop. A conversion still running after 10 seconds fails here.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return !f->controller->convertationInProgress(); }, 10000));
    }

    // The log without the progress lines, which depend on how the transfers are split.
    QStringList Outcomes() const {
        QStringList lines;
        for (const QString& line : f->log)
            if (!line.contains("Progress")) lines << line;
        return lines;
    }

    // Members are destroyed in reverse order, so the fixture with its client goes before the
    // service it talks to.
    std::unique_ptr<FakeConversionService> service;
    std::unique_ptr<ConvertFixture> f;
};

}  // namespace

TEST(ConvertCloud, AnOfficeFileComesBackAsPdfInTheDestinationFolder) {
    CloudSetup s;
    auto& f = s.f;
    auto& service = s.service;
    s.ConvertReport();
    EXPECT_EQ(s.Outcomes(), QStringList({"convertationStarted report.docx",
                                         "convertationFinished report.docx -> report.docx.pdf"}));
    EXPECT_TRUE(f->log.filter("fileConvertationProgress report.docx").size() > 0);
    // Exactly one line says 100, so completion is reported once however many pieces the download
    // arrives in.
    EXPECT_EQ(f->log.filter("fileDownloadProgress report.docx 100").size(), 1);
    EXPECT_EQ(f->outFiles(), QStringList{"report.docx.pdf"});
    QFile result(f->path("out/report.docx.pdf"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    ASSERT_EQ(service->Processes().size(), 1u);
    // Compares the file with the bytes the service produced for its only process, so a truncated
    // or altered download is noticed.
    EXPECT_EQ(result.readAll(), service->ResultOf(service->Processes().begin()->second));
    EXPECT_EQ(f->ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=YES CANCELED=NO UNCONVERTED=0"});
}

TEST(ConvertCloud, ServiceAnswersBecomeTheirSignals) {
    struct Row {
        const char* name;
        Step step;
        HttpResponse answer;
        // An unavailable service is reported before any file has started, so that row has no
        // convertationStarted line. The other two fail while the status is polled, after the
        // start.
        QStringList outcomes;
    };
    const std::vector<Row> rows = {
        {"unavailable",
         Step::Availability,
         Kestrix::Testing::TextAnswer("", "text/plain", 503),
         {"convertServiceUnavailable"}},
        {"rejected as encrypted",
         Step::Status,
         Kestrix::Testing::JsonAnswer({{"code", 422}, {"error", "encrypted"}}),
         {"convertationStarted report.docx", "fileInvalidOrEncrypted report.docx"}},
        {"service error",
         Step::Status,
         Kestrix::Testing::JsonAnswer({{"code", 500}}),
         {"convertationStarted report.docx", "failed report.docx"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CloudSetup s;
        // Only the step of this row is scripted; the setup is new for each row, so no answer
        // carries over to the next.
        s.service->SetAnswer(row.step, row.answer);
        s.ConvertReport();
        EXPECT_EQ(s.Outcomes(), row.outcomes);
        EXPECT_TRUE(s.f->outFiles().isEmpty());
    }
}

TEST(ConvertCloud, ARetryAfterCancellingAHangingServiceCheckEndsWithItsResult) {
    CloudSetup s;
    auto& f = s.f;
    // The service leaves the first check unanswered and answers the next one.
    bool hold = true;
    s.service->SetOverride(Step::Availability, [&hold](auto&&...) -> std::optional<HttpResponse> {
        // exchange returns the old value and stores false: the first request sees true and is
        // held, later ones see false and return nullopt, which leaves the answer to the service.
        if (!std::exchange(hold, false)) return std::nullopt;
        HttpResponse held;
        held.never = true;
        return held;
    });
    // While the check hangs the user cancels and starts the same conversion again.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Waits until the first check has reached the service; cancelling earlier would not hit a
        // hanging request.
        if (s.service->Count(Step::Availability) == 0) return;
        // Stopped before the calls below so that the retry starts only once; the wait further down
        // also reads the stopped timer as a sign that the user has acted.
        user.stop();
        f->controller->cancelConvertation();
        f->controller->convertFiles({f->url("report.docx")}, "PDF", f->outFolder(), false);
    });
    // Must be running before the conversion is started, because only this timer ends the hanging
    // check.
    user.start(5);

    // Returns once the first job has stopped planning, however its check ended.
    f->Convert({"report.docx"}, "PDF");
    // An idle controller alone is not enough, since that could also be the moment before the retry
    // was started.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !user.isActive() && !f->controller->convertationInProgress(); }, 10000));

    // There is one convertationStarted line for two jobs: the cancelled one never got past the
    // service check.
    EXPECT_EQ(s.Outcomes(), QStringList({"convertationStarted report.docx",
                                         "convertationFinished report.docx -> report.docx.pdf"}));
    EXPECT_EQ(f->outFiles(), QStringList{"report.docx.pdf"});
    // Each job reports its own event, the cancelled one first.
    EXPECT_EQ(f->ConvertedEvents(),
              (std::vector<std::string>{"SUCCESS=NO CANCELED=YES UNCONVERTED=0",
                                        "SUCCESS=YES CANCELED=NO UNCONVERTED=0"}));
}
