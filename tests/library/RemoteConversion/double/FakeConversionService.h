#pragma once

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "HttpsTestServer.h"

namespace Kestrix::Testing {

// A local stand-in for the cloud conversion service. It answers the protocol's
// requests in their normal sequence, checks every request it receives and
// records what it finds wrong, and lets a test replace the answer of any step.
class FakeConversionService {
public:
    enum class Step { Availability, Create, Start, Upload, Status, Download, Cancel, Unknown };

    struct Process {
        QString id;
        QString inputFormat;
        QString outputFormat;
        QString uploadedName;  // decoded last path segment of the upload
        QByteArray uploaded;
        int statusPolls = 0;
        int statusInFlight = 0;
        int maxStatusInFlight = 0;
        int downloads = 0;
        bool cancelled = false;
    };

    struct Recorded {
        Step step;
        HttpRequest request;
    };

    // Returns an answer for the step, or nothing for the normal one.
    using Override =
        std::function<std::optional<HttpResponse>(HttpRequest const&, Process const* process)>;
    using StatusScript = std::function<QJsonObject(Process const& process, int poll)>;

    FakeConversionService(QSslCertificate certificate, QSslKey key, QString apiKey);

    bool Listen();
    quint16 Port() const { return m_server.serverPort(); }
    QString UrlTemplate() const;
    // "//127.0.0.1:<port>": the protocol-relative form the service hands out.
    QString Authority() const;

    void SetOverride(Step step, Override override) { m_overrides[step] = std::move(override); }
    void SetAnswer(Step step, HttpResponse response);
    // Status bodies by poll number; by default 25 % and then finished.
    void SetStatusScript(StatusScript script) { m_statusScript = std::move(script); }
    QJsonObject FinishedStatus(Process const& process) const;
    // The bytes of each process's result; by default distinct for every process.
    QByteArray ResultOf(Process const& process) const;
    void SetResultExtension(QString ext) { m_resultExtension = std::move(ext); }
    // Answers the status requests of one process this much later.
    void DelayStatus(QString processId, int delayMs) { m_statusDelays[processId] = delayMs; }
    // Stops reading upload bodies, so an upload stays in progress.
    void HoldUploads();
    int HeldUploads() const { return m_server.HeldBodies(); }
    // Held uploads whose connection the client closed.
    int AbandonedUploads() const { return m_server.AbandonedHeldBodies(); }

    QList<Recorded> const& Requests() const { return m_requests; }
    int Count(Step step) const;
    std::map<QString, Process> const& Processes() const { return m_processes; }
    QStringList const& Problems() const { return m_problems; }
    // Also told of each problem as it is found.
    void OnProblem(std::function<void(QString const&)> report) { m_report = std::move(report); }

private:
    HttpResponse Handle(HttpRequest const& request);
    Step StepOf(HttpRequest const& request, QString* processId) const;
    HttpResponse Normal(Step step, HttpRequest const& request, Process* process);
    void Check(Step step, HttpRequest const& request, Process const* process);
    void CheckJsonRequest(HttpRequest const& request, QStringList const& keys);
    void CheckNoBody(HttpRequest const& request);
    void Problem(QString const& text);

    HttpsTestServer m_server;
    QString m_apiKey;
    QString m_resultExtension = "pdf";
    std::map<Step, Override> m_overrides;
    StatusScript m_statusScript;
    std::map<QString, Process> m_processes;
    std::map<QString, int> m_statusDelays;
    QList<Recorded> m_requests;
    QStringList m_problems;
    std::function<void(QString const&)> m_report;
};

HttpResponse JsonAnswer(QJsonObject const& object, int status = 200);
HttpResponse TextAnswer(QByteArray body, QByteArray contentType, int status = 200);

}  // namespace Kestrix::Testing
