/*
 * Runs conversion tasks as chains of network requests on the event loop. ConvertFile creates a
 * task and sends its first request; Register ties each reply to its task, OnFinished checks the
 * reply and passes it to the handler for the task's state, and a shared timer polls the tasks
 * being converted. m_tasks owns the tasks and m_replies maps replies to task ids, so a callback
 * looks its task up again instead of keeping a pointer. A task leaves the map before its final
 * signal is emitted.
 */
#include "CloudControllerImpl.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "CloudTrace.h"
#include "ReplyFailure.h"

namespace Kestrix::PDF::Converter {

namespace {

// JSON replies of the service are small; anything larger is not one of them.
constexpr qsizetype kMaxJsonReplySize = 1 << 20;

}  // namespace

// m_requests is built from the member m_config, not from the moved-from parameter, so m_config
// must stay declared before it.
CloudController::Impl::Impl(CloudController* owner, CloudServiceConfig config)
    : m_owner(owner), m_config(std::move(config)), m_requests(m_config) {
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(m_config.pollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &Impl::OnPoll);
}

CloudController::Impl::~Impl() {
    m_pollTimer.stop();
    // DropReply removes the entry it is given, which is what ends this loop.
    while (!m_replies.empty()) {
        DropReply(m_replies.begin()->first);
    }
}

bool CloudController::Impl::ConvertFile(AbstractConverter::Task const& request) {
    // The format is a bare extension: "pdf" is accepted, ".pdf" is refused. A refusal returns
    // false and sends no signal.
    if (request.format.startsWith(QLatin1Char('.'))) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Incorrect output format: " << request.format.toStdString();
        return false;
    }
    if (!QFileInfo(request.source).isFile()) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Source file doesn't exist: " << request.source.toStdString();
        return false;
    }
    for (auto const& [id, task] : m_tasks) {
        // Signals are keyed by source, so a second task would be indistinguishable.
        if (task.source == request.source) {
            LOG(ERROR) << __PRETTY_FUNCTION__
                       << ": Cannot emplace task for file: " << request.source.toStdString();
            return false;
        }
    }
    // Ids are not reused, so a delayed call that still holds an old id finds no task instead of a
    // newer one.
    qint64 const id = m_nextId++;
    Task& task = m_tasks[id];
    task.id = id;
    task.source = request.source;
    task.format = request.format;
    task.destination = request.destination;

    if (!m_config.IsComplete()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": The conversion service is not configured";
        // Accepted tasks fail through a signal, never inside this call.
        QTimer::singleShot(0, this, [this, id] { Fail(id, ServiceError); });
        return true;
    }
    SendCreate(task);
    return true;
}

bool CloudController::Impl::CancelConvertation() {
    CLOUD_TRACE << "Count of tasks before aborting: " << m_tasks.size();
    // The list is emptied before any abort, because abort() can emit finished and run slots while
    // this loop is still going.
    for (QPointer<QNetworkReply> const& check : std::exchange(m_availabilityChecks, {})) {
        if (check) {
            check->abort();
        }
    }
    // The tasks are taken out of m_tasks first, so nothing that runs during the aborts can find
    // them. Cancelled tasks end without a Finished or Failed signal.
    Tasks cancelled;
    cancelled.swap(m_tasks);
    for (auto& [id, task] : cancelled) {
        if (task.pending) {
            DropReply(task.pending);
        }
        // Without a process address there is nothing to delete at the service.
        if (!task.processUrl.isEmpty()) {
            SendCancel(task.processUrl);
        }
    }
    CLOUD_TRACE << "Count of tasks after aborting: " << m_tasks.size();
    return true;
}

bool CloudController::Impl::DoesServiceAvailable() {
    if (!m_config.IsComplete()) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": The conversion service is not configured";
        return false;
    }
    QUrl const url = CloudProtocol::ServiceUrl(m_config.urlTemplate, QStringLiteral("processes"));
    // Events handled in the nested loop may delete the reply; the QPointer then turns null instead
    // of dangling.
    QPointer<QNetworkReply> reply =
        Network().get(m_requests.Plain(url, m_config.availabilityTimeout));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_availabilityChecks.push_back(reply);
    // A reply that has already finished would not emit finished again, and the loop would have
    // nothing to end it.
    if (!reply->isFinished()) {
        loop.exec();
    }
    m_availabilityChecks.erase(
        std::remove(m_availabilityChecks.begin(), m_availabilityChecks.end(), reply),
        m_availabilityChecks.end());
    // The loop may also end because the application quits: only a finished,
    // successful reply counts.
    if (!reply) {
        return false;
    }
    bool const available = reply->isFinished() && !ReplyFailureOf(*reply);
    if (!available) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": The conversion service is not available: "
                     << reply->errorString().toStdString();
    }
    reply->abort();
    reply->deleteLater();
    return available;
}

CloudController::Impl::Task* CloudController::Impl::Find(qint64 id) {
    auto const found = m_tasks.find(id);
    return found == m_tasks.end() ? nullptr : &found->second;
}

// Gives null when the reply was dropped, when its task is gone, or when the task now waits for
// another reply. Callbacks use this to ignore stale replies.
CloudController::Impl::Task* CloudController::Impl::CurrentTaskOf(QNetworkReply* reply) {
    auto const registered = m_replies.find(reply);
    if (registered == m_replies.end()) {
        return nullptr;
    }
    Task* task = Find(registered->second);
    return task && task->pending == reply ? task : nullptr;
}

// The task must have no request in flight, since pending is overwritten. Clearing the body keeps
// the previous reply's bytes out of the next parse.
void CloudController::Impl::Register(QNetworkReply* reply, Task& task) {
    m_replies[reply] = task.id;
    task.pending = reply;
    task.body.clear();
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { OnReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
    connect(reply, &QNetworkReply::uploadProgress, this,
            [this, reply](qint64 sent, qint64 total) { OnUploadProgress(reply, sent, total); });
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, reply](QList<QSslError> const& errors) { OnSslErrors(reply, errors); });
}

// Disconnecting comes before abort(), which emits finished and would otherwise re-enter
// OnFinished. Deletion is deferred because this can run inside one of the reply's own signals.
void CloudController::Impl::DropReply(QNetworkReply* reply) {
    m_replies.erase(reply);
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

// An unknown id is ignored, so the delayed failure of an unconfigured task does nothing if the
// task was cancelled first. The source is copied because erasing the task destroys it before the
// signal goes out.
void CloudController::Impl::Fail(qint64 id, ErrorType type) {
    auto const found = m_tasks.find(id);
    if (found == m_tasks.end()) {
        return;
    }
    QString const source = found->second.source;
    if (found->second.pending) {
        DropReply(found->second.pending);
    }
    m_tasks.erase(found);
    emit m_owner->Failed(source, type);
}

// The id must belong to a live task; unlike in Fail, the lookup result is not checked.
void CloudController::Impl::Complete(qint64 id) {
    auto const found = m_tasks.find(id);
    QString const source = found->second.source;
    QString const destination = found->second.destination;
    m_tasks.erase(found);
    emit m_owner->Finished(source, destination);
}

void CloudController::Impl::ArmPoll() {
    // A running timer is not restarted, so tasks arming it one after another cannot keep pushing
    // the poll back.
    if (!m_pollTimer.isActive()) {
        m_pollTimer.start();
    }
}

void CloudController::Impl::SendCreate(Task& task) {
    QString const suffix = CloudProtocol::SourceSuffix(task.source);
    CLOUD_TRACE << "Creating convertation task. ID: " << task.id
                << " Converting from: " << suffix.toStdString()
                << " Converting to:" << task.format.toStdString();
    QUrl const url = CloudProtocol::ServiceUrl(m_config.urlTemplate, QStringLiteral("process"));
    QByteArray const body = CloudProtocol::CreateBody(m_config.apiKey, suffix, task.format);
    Register(Network().post(m_requests.Json(url, body), body), task);
}

QNetworkAccessManager& CloudController::Impl::Network() {
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    return *m_network;
}

// This reply is not registered: it belongs to no task, its outcome is ignored, and it deletes
// itself when finished.
void CloudController::Impl::SendCancel(QUrl const& processUrl) {
    QNetworkReply* reply = Network().deleteResource(m_requests.Plain(processUrl));
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void CloudController::Impl::OnReadyRead(QNetworkReply* reply) {
    QByteArray const data = reply->readAll();
    Task* task = CurrentTaskOf(reply);
    if (!task) {
        return;
    }
    // Download data goes to the result as it arrives, so the size limit for JSON replies does not
    // apply to it.
    if (task->state == Downloading) {
        WriteResult(*task, reply, data);
        return;
    }
    task->body += data;
    // The limit is 1 << 20 = 1,048,576 bytes. A body of exactly that size passes; one byte more
    // fails the task, after which the task pointer is invalid.
    if (task->body.size() > kMaxJsonReplySize) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": Oversized reply for id: " << task->id;
        Fail(task->id, ServiceError);
    }
}

void CloudController::Impl::OnUploadProgress(QNetworkReply* reply, qint64 sent, qint64 total) {
    Task* task = CurrentTaskOf(reply);
    // The state check keeps the small create and start posts from showing up as file progress. A
    // total of 0, or -1 for an unknown size, is not reported.
    if (task && task->state == Uploading && total > 0) {
        emit m_owner->UploadProgress(QString(task->source), sent, total);
    }
}

// The errors are never ignored, so the connection does not go ahead. Fail also disconnects the
// reply, so the task reports SslError once and OnFinished does not report a second failure.
void CloudController::Impl::OnSslErrors(QNetworkReply* reply, QList<QSslError> const& errors) {
    Task* task = CurrentTaskOf(reply);
    if (!task) {
        return;
    }
    CLOUD_TRACE << "SSL error on request : " << task->id;
    for (QSslError const& error : errors) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": " << error.errorString().toStdString();
    }
    Fail(task->id, SslError);
}

void CloudController::Impl::OnFinished(QNetworkReply* reply) {
    // The lookup needs the m_replies entry, so it must come before the erase below.
    Task* task = CurrentTaskOf(reply);
    m_replies.erase(reply);
    reply->deleteLater();
    if (!task) {
        return;
    }
    // Cleared before any handler runs: Fail would otherwise drop this finished reply again, and a
    // handler could not register the next request cleanly.
    task->pending = nullptr;
    if (task->state == Downloading) {
        CompleteDownload(*task, reply);
        return;
    }
    // An error object in the body says more than the HTTP status that carried it.
    CloudProtocol::Reply const parsed = CloudProtocol::ParseReply(task->body);
    if (parsed.IsError()) {
        TraceRefusal(*task, *parsed.code);
        // A 422 while converting is reported as InvalidOrEncrypted; the same code while creating
        // is a ServiceError. A code of 0 does not get here and goes on to the network check.
        Fail(task->id,
             task->state == Converting && *parsed.code == 422 ? InvalidOrEncrypted : ServiceError);
        return;
    }
    if (auto const failure = ReplyFailureOf(*reply)) {
        CLOUD_TRACE << "Network error on request : " << task->id << " "
                    << reply->errorString().toStdString();
        Fail(task->id, *failure);
        return;
    }
    if (task->body.isEmpty()) {
        // An empty answer cannot move the task on; waiting would hang the job.
        CLOUD_TRACE << "Empty reply for id: " << task->id;
        Fail(task->id, ServiceError);
        return;
    }
    switch (task->state) {
        case Creating:
            return HandleCreated(*task, parsed);
        case Starting:
            return HandleStarted(*task, parsed);
        case Uploading:
            return HandleUploaded(*task, parsed);
        case Converting:
            return HandleStatus(*task, parsed);
        // Handled before the switch; listed so that every state has a case.
        case Downloading:
            return;
    }
}

void CloudController::Impl::OnPoll() {
    // Ids are collected first because Fail erases from m_tasks, and signal receivers may change it
    // too, which would break a direct iteration.
    std::vector<qint64> due;
    for (auto const& [id, task] : m_tasks) {
        if (task.state == Converting && !task.pending) {
            due.push_back(id);
        }
    }
    for (qint64 const id : due) {
        // A failure signal may have changed the tasks meanwhile.
        Task* task = Find(id);
        if (!task || task->pending) {
            continue;
        }
        // The limit is checked only between polls, so a status request in flight is not cut short.
        // A default-constructed deadline counts as expired, so it must be set before a task waits
        // here in Converting.
        if (task->conversionDeadline.hasExpired()) {
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": Conversion for id: " << id << " timed out";
            Fail(id, ServiceError);
            continue;
        }
        // The timer is single-shot and not restarted here; a further round needs another ArmPoll
        // call.
        Register(Network().get(m_requests.Plain(task->processUrl)), *task);
    }
}

}  // namespace Kestrix::PDF::Converter
