#pragma once

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ServiceRequests.h"
#include "kestrix/remote/CloudController.h"
#include "kestrix/remote/CloudProtocol.h"

namespace Kestrix::PDF::Converter {

// Drives each task through create, start, upload, status polls and download.
// A task has at most one request in flight and only that request's reply may
// move it on; replies of abandoned requests are dropped unread. Receivers of a
// signal may cancel or fail tasks, so signals carry copies of a task's fields
// and nothing reads a task after emitting.
class CloudController::Impl : public QObject {
    Q_OBJECT

public:
    Impl(CloudController* owner, CloudServiceConfig config);
    ~Impl() override;

    bool ConvertFile(AbstractConverter::Task const& request);
    bool CancelConvertation();
    bool DoesServiceAvailable();

private:
    enum State { Creating, Starting, Uploading, Converting, Downloading };

    struct Task {
        qint64 id = -1;
        State state = Creating;
        QString source;
        QString format;
        QString destination;
        QUrl processUrl;
        QNetworkReply* pending = nullptr;   // the task's one request in flight
        QByteArray body;                    // the pending JSON reply, collected until it ends
        std::unique_ptr<QSaveFile> result;  // the result while it downloads
        qint64 written = 0;
        qint64 expectedSize = 0;
        QDeadlineTimer conversionDeadline;
    };
    using Tasks = std::map<qint64, Task>;

    Task* Find(qint64 id);
    Task* CurrentTaskOf(QNetworkReply* reply);
    void Register(QNetworkReply* reply, Task& task);
    void DropReply(QNetworkReply* reply);
    void Fail(qint64 id, ErrorType type);
    void Complete(qint64 id);
    void ArmPoll();

    void SendCreate(Task& task);
    void SendCancel(QUrl const& processUrl);

    void OnReadyRead(QNetworkReply* reply);
    void OnUploadProgress(QNetworkReply* reply, qint64 sent, qint64 total);
    void OnSslErrors(QNetworkReply* reply, QList<QSslError> const& errors);
    void OnFinished(QNetworkReply* reply);
    void OnPoll();

    QNetworkAccessManager& Network();

    void TraceRefusal(Task const& task, int code) const;
    void HandleCreated(Task& task, CloudProtocol::Reply const& reply);
    void HandleStarted(Task& task, CloudProtocol::Reply const& reply);
    void HandleUploaded(Task& task, CloudProtocol::Reply const& reply);
    void HandleStatus(Task& task, CloudProtocol::Reply const& reply);
    void StartDownload(qint64 id, CloudProtocol::Status const& status);
    void WriteResult(Task& task, QNetworkReply* reply, QByteArray const& data);
    void CompleteDownload(Task& task, QNetworkReply* reply);

    CloudController* m_owner;
    CloudServiceConfig const m_config;
    ServiceRequests const m_requests;
    // Made on the first request: making one loads the network bearer plugins and starts their
    // thread, which a session that converts nothing in the cloud does not need.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::map<QNetworkReply*, qint64> m_replies;
    Tasks m_tasks;
    QTimer m_pollTimer;
    qint64 m_nextId = 0;
    // Availability checks waiting for their answer; a cancel ends them, so that a check made
    // for a cancelled job never answers for a later one.
    std::vector<QPointer<QNetworkReply>> m_availabilityChecks;
};

}  // namespace Kestrix::PDF::Converter
