/*
 * Drives CloudController over real loopback connections and checks how transport failures come
 * out. The fixture's service holds a certificate the client trusts, while rogue holds one from
 * another authority; a test points the client at a server, waits for the answer or the end signal,
 * then looks at which requests arrived. An empty request list on rogue shows that the client gave
 * up during the TLS handshake. The application proxy and the environment variables belong to the
 * whole process, so a test that sets them also clears them.
 */
#include <QNetworkProxy>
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
    // The system picked a free port for the 0 above. It is read before close(), because a server
    // that is not listening reports port 0.
    quint16 const port = probe.serverPort();
    probe.close();
    return port;
}

// A plain HTTP proxy that demands credentials for every request.
class DemandingProxy : public QTcpServer {
public:
    DemandingProxy() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // An https request through an HTTP proxy opens with CONNECT, which has no body, so
                // the blank line after the headers ends it.
                if (socket->readAll().contains("\r\n\r\n")) {
                    socket->write(
                        "HTTP/1.1 407 Proxy Authentication Required\r\n"
                        "Proxy-Authenticate: Basic realm=\"test\"\r\n"
                        "Content-Length: 0\r\n\r\n");
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
};

class CloudTransportTest : public CloudClientTest {
protected:
    void SetUp() override {
        CloudClientTest::SetUp();
        TestPki const& pki = TestPki::Shared();
        // Differs in certificate and private key, so a refusal can be put down to trust.
        rogue = std::make_unique<FakeConversionService>(pki.RogueCertificate(), pki.RogueKey(),
                                                        kApiKey);
        ASSERT_TRUE(rogue->Listen());
    }

    // Changes only the address; key, authorities and timeouts stay as in Config().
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
        // A function, so that the row's config is built after StartService() and a closed port is
        // picked just before its use.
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
             // The held answer never comes, so this limit alone ends the wait.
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
    // The service holds the check and the application quits meanwhile; quitting
    // ends every running event loop with code 0, the nested one included.
    service->SetOverride(Step::Availability, [](HttpRequest const&, Process const*) {
        // Fires after this handler returns, while the client still waits for the held reply.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        HttpResponse held;
        held.never = true;
        return std::optional<HttpResponse>(held);
    });
    CloudController client(Config());
    // The exit code 0 must not be taken for success; the count below shows that the check had
    // reached the service.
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
             // An empty list trusts nobody, unlike no value at all.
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
        // Keeps the event loop running a little longer, so that a second end signal would show up
        // in the count.
        QTest::qWait(50);
        ASSERT_EQ(recorder.Events().size(), 1u);
        EXPECT_EQ(recorder.Events().front().kind, Kind::Failed);
        EXPECT_EQ(recorder.Events().front().error, c.expected);
    }
    EXPECT_TRUE(rogue->Requests().isEmpty());
}

TEST_F(CloudTransportTest, AProxyRefusalIsAProxyError) {
    DemandingProxy proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.serverPort()));
    // Qt never proxies loopback addresses, so the service gets a name only the proxy sees.
    CloudController client(PointedAt("https://conversion.example.invalid/v1/%1"));
    SignalRecorder recorder(client);
    // The outcomes are stored and asserted only after the proxy is reset, since a failed ASSERT
    // returns at once and would leave the proxy set for later tests.
    bool const accepted =
        client.ConvertFile(MakeTask(Source("a.docx"), "pdf", Destination("a.pdf")));
    bool const ended = recorder.WaitForEnds(1);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    ASSERT_TRUE(accepted);
    ASSERT_TRUE(ended);
    ASSERT_EQ(recorder.Of(Kind::Failed).size(), 1u);
    EXPECT_EQ(recorder.Of(Kind::Failed).front().error, ErrorType::ProxyError);
    EXPECT_TRUE(service->Requests().isEmpty());
}

TEST_F(CloudTransportTest, DownloadFromAnUntrustedHostFailsOnce) {
    // Ignores the poll number, so the first poll already reports the end, with a download address
    // on rogue.
    service->SetStatusScript([this](Process const& process, int) {
        QJsonObject status = service->FinishedStatus(process);
        QJsonObject output = status["output"].toObject();
        output["url"] = rogue->Authority() + "/download/" + process.id + "/out.pdf";
        // toObject() returned a copy, so the changed output must be put back.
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
    // Earlier events are allowed here, since the upload went through, so only end signals are
    // counted.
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
    // The environment now overrules the store, which still holds the address of the good service.
    qputenv(PDF::Converter::kServiceUrlTemplateEnv, rogue->UrlTemplate().toUtf8());
    EXPECT_FALSE(CloudController(store).DoesServiceAvailable());
    // EXPECT lets the test go on after a failure, so the variables are cleared even then.
    qunsetenv(PDF::Converter::kServiceUrlTemplateEnv);
    qunsetenv(PDF::Converter::kServiceCaFileEnv);
    // Only the second check got through: the first ended in the handshake and the third went to
    // rogue.
    EXPECT_EQ(service->Count(Step::Availability), 1);
}

}  // namespace
}  // namespace Kestrix::Testing
