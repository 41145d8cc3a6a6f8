#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CloudClientFixture.h"
#include "kestrix/SettingsManager.h"

namespace Kestrix::Testing {
namespace {

using PDF::Converter::CloudController;
using PDF::Converter::CloudServiceConfig;
using Process = FakeConversionService::Process;

// A port on which nothing listens any more.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    quint16 const port = probe.serverPort();
    probe.close();
    return port;
}

class CloudTransportTest : public CloudClientTest {
protected:
    void SetUp() override {
        CloudClientTest::SetUp();
        TestPki const& pki = TestPki::Shared();
        rogue = std::make_unique<FakeConversionService>(pki.RogueCertificate(), pki.RogueKey(),
                                                        kApiKey);
        ASSERT_TRUE(rogue->Listen());
    }

    CloudServiceConfig PointedAt(QString const& urlTemplate) const {
        CloudServiceConfig config = Config();
        config.urlTemplate = urlTemplate;
        return config;
    }

    std::unique_ptr<FakeConversionService> rogue;
};

TEST_F(CloudTransportTest, AvailabilityIsDecidedByTheReply) {
    HttpResponse held;
    held.never = true;
    struct Case {
        const char* name;
        std::function<CloudServiceConfig()> config;
        std::optional<HttpResponse> answer;
        bool available;
    } const cases[] = {
        {"service answers", [&] { return Config(); }, std::nullopt, true},
        {"service answers 503", [&] { return Config(); }, TextAnswer("down", "text/plain", 503),
         false},
        {"service never answers",
         [&] {
             CloudServiceConfig c = Config();
             c.availabilityTimeout = std::chrono::milliseconds(300);
             return c;
         },
         held, false},
        {"untrusted certificate", [&] { return PointedAt(rogue->UrlTemplate()); }, std::nullopt,
         false},
        {"nobody listening",
         [&] {
             return PointedAt(QString("https://127.0.0.1:%1/v1/%2").arg(ClosedPort()).arg("%1"));
         },
         std::nullopt, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        StartService();
        if (c.answer) {
            service->SetAnswer(Step::Availability, *c.answer);
        }
        CloudController client(c.config());
        EXPECT_EQ(client.DoesServiceAvailable(), c.available);
    }
    EXPECT_TRUE(rogue->Requests().isEmpty());
}

TEST_F(CloudTransportTest, QuittingWhileTheCheckWaitsIsNoAnswer) {
    HttpResponse held;
    held.never = true;
    service->SetAnswer(Step::Availability, held);
    CloudController client(Config());
    // Quitting ends every running event loop with code 0, the nested one included.
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    EXPECT_FALSE(client.DoesServiceAvailable());
    EXPECT_EQ(service->Count(Step::Availability), 1);

    // Run the main loop once so that later event loops start normally again.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

TEST_F(CloudTransportTest, TransportFailuresEndTheTaskOnceWithTheirType) {
    struct Case {
        const char* name;
        std::function<CloudServiceConfig()> config;
        ErrorType expected;
    } const cases[] = {
        {"server certificate from an untrusted authority",
         [&] { return PointedAt(rogue->UrlTemplate()); }, ErrorType::SslError},
        {"client trusts no authority",
         [&] {
             CloudServiceConfig c = Config();
             c.caCertificates = QList<QSslCertificate>{};
             return c;
         },
         ErrorType::SslError},
        {"connection refused",
         [&] {
             return PointedAt(QString("https://127.0.0.1:%1/v1/%2").arg(ClosedPort()).arg("%1"));
         },
         ErrorType::NetworkError},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CloudController client(c.config());
        SignalRecorder recorder(client);
        ASSERT_TRUE(client.ConvertFile(MakeTask(Source("a.docx"), "pdf", Destination("a.pdf"))));
        ASSERT_TRUE(recorder.WaitForEnds(1));
        QTest::qWait(50);
        ASSERT_EQ(recorder.Events().size(), 1u);
        EXPECT_EQ(recorder.Events().front().kind, Kind::Failed);
        EXPECT_EQ(recorder.Events().front().error, c.expected);
    }
    EXPECT_TRUE(rogue->Requests().isEmpty());
}

TEST_F(CloudTransportTest, DownloadFromAnUntrustedHostFailsOnce) {
    service->SetStatusScript([this](Process const& process, int) {
        QJsonObject status = service->FinishedStatus(process);
        QJsonObject output = status["output"].toObject();
        output["url"] = rogue->Authority() + "/download/" + process.id + "/out.pdf";
        status["output"] = output;
        return status;
    });
    CloudController client(Config());
    SignalRecorder recorder(client);
    ASSERT_TRUE(client.ConvertFile(MakeTask(Source("a.docx"), "pdf", Destination("a.pdf"))));
    ASSERT_TRUE(recorder.WaitForEnds(1));
    QTest::qWait(50);
    ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::SslError);
    EXPECT_EQ(recorder.Ends(), 1);
    EXPECT_TRUE(Results().isEmpty());
    EXPECT_TRUE(rogue->Requests().isEmpty());
}

TEST_F(CloudTransportTest, SettingsAreReadAtRunTimeFromTheStoreAndTheEnvironment) {
    QTemporaryDir settingsFolder;
    ASSERT_TRUE(settingsFolder.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    auto store = std::make_shared<App::SettingsManager>("FolvexProduct", "Kestrix");
    store->SetString(PDF::Converter::kServiceUrlTemplateKey, service->UrlTemplate().toStdString());
    store->SetString(PDF::Converter::kServiceApiKeyKey, kApiKey);

    // Without the test authority the service's certificate is not trusted.
    EXPECT_FALSE(CloudController(store).DoesServiceAvailable());
    qputenv(PDF::Converter::kServiceCaFileEnv, TestPki::Shared().CaPath().toLocal8Bit());
    EXPECT_TRUE(CloudController(store).DoesServiceAvailable());
    qputenv(PDF::Converter::kServiceUrlTemplateEnv, rogue->UrlTemplate().toUtf8());
    EXPECT_FALSE(CloudController(store).DoesServiceAvailable());
    qunsetenv(PDF::Converter::kServiceUrlTemplateEnv);
    qunsetenv(PDF::Converter::kServiceCaFileEnv);
    EXPECT_EQ(service->Count(Step::Availability), 1);
}

}  // namespace
}  // namespace Kestrix::Testing
