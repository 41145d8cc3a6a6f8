// The steps that move a task on when the reply of its current request is complete.
#include <QFile>
#include <QFileInfo>

#include "CloudControllerImpl.h"
#include "CloudTrace.h"
#include "ReplyFailure.h"
#include "kestrix/remote/CloudFormats.h"

namespace Kestrix::PDF::Converter {

namespace {

// Returns -1 when the header is missing, which the caller's test for a positive length rejects
// together with 0.
qint64 AnnouncedLength(QNetworkReply const& reply) {
    QVariant const length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// Only a successful, non-JSON answer carries the result; anything else is the
// service's error and is neither saved nor counted as progress.
bool CarriesResult(QNetworkReply const& reply) {
    // A reply without an HTTP status passes here, but CompleteDownload still refuses it, because
    // ReplyFailureOf reads the missing status as 0.
    QVariant const status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    bool const success = !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
    bool const isJson = reply.header(QNetworkRequest::ContentTypeHeader)
                            .toString()
                            .contains(QLatin1String("application/json"));
    return success && !isJson;
}

}  // namespace

// Only logs; the caller fails the task itself. The wording follows task.state, so it has to run
// before the state moves on. Callers pass 0 when the reply held no code.
void CloudController::Impl::TraceRefusal(Task const& task, int code) const {
    switch (task.state) {
        case Creating:
            CLOUD_TRACE << "Creating task for id: " << task.id << " failed with code: " << code;
            break;
        case Starting:
            CLOUD_TRACE << "Starting task for id: " << task.id << " failed with code: " << code;
            break;
        case Uploading:
            CLOUD_TRACE << "Uploading for id: " << task.id << " failed with code: " << code;
            break;
        case Converting:
        case Downloading:
            CLOUD_TRACE << "Convertation for id: " << task.id << " failed with error: " << code;
            break;
    }
}

void CloudController::Impl::HandleCreated(Task& task, CloudProtocol::Reply const& reply) {
    // An empty URL is the sign that the service refused, whatever code it sent.
    task.processUrl = CloudProtocol::ProcessUrl(reply);
    if (task.processUrl.isEmpty()) {
        TraceRefusal(task, reply.code.value_or(0));
        return Fail(task.id, ServiceError);
    }
    CLOUD_TRACE << "Successfully created task for id: " << task.id;
    task.state = Starting;
    // The same body goes to Json, which takes the Content-Length from it, and to post, which sends
    // it; the two must not differ.
    QByteArray const body = CloudProtocol::StartBody(task.format);
    Register(Network().post(m_requests.Json(task.processUrl, body), body), task);
}

void CloudController::Impl::HandleStarted(Task& task, CloudProtocol::Reply const& reply) {
    QUrl const uploadBase = CloudProtocol::UploadBaseUrl(reply);
    if (uploadBase.isEmpty()) {
        TraceRefusal(task, reply.code.value_or(0));
        return Fail(task.id, ServiceError);
    }
    CLOUD_TRACE << "Successfully started task for id: " << task.id;
    // The unique_ptr owns the file until there is a reply to take it over, so the early return
    // below closes it.
    auto file = std::make_unique<QFile>(task.source);
    if (!file->open(QIODevice::ReadOnly)) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Cannot read " << task.source.toStdString() << ": "
                   << file->errorString().toStdString();
        return Fail(task.id, ReadError);
    }
    task.state = Uploading;
    // The file is streamed, so its size is not bounded by memory; the reply owns it
    // so it stays open exactly as long as the upload may read it.
    QUrl const url = CloudProtocol::UploadUrl(uploadBase, task.source);
    // Ownership passes only after put has returned, since the reply that becomes the parent does
    // not exist before. The file's size is sent as the Content-Length.
    QNetworkReply* upload = Network().put(m_requests.Upload(url, file->size()), file.get());
    file.release()->setParent(upload);
    Register(upload, task);
}

void CloudController::Impl::HandleUploaded(Task& task, CloudProtocol::Reply const& reply) {
    if (!CloudProtocol::IsUploadSaved(reply)) {
        TraceRefusal(task, reply.code.value_or(0));
        return Fail(task.id, ServiceError);
    }
    CLOUD_TRACE << "Successfully uploaded file for id: " << task.id;
    task.state = Converting;
    // Set once for the whole conversion. HandleStatus arms further polls without touching it, so
    // repeated "not finished" answers do not extend the time allowed.
    task.conversionDeadline.setRemainingTime(m_config.conversionTimeout);
    // Everything that needs the task comes before the signal, because a slot may cancel the task
    // and leave the reference dangling.
    ArmPoll();
    // The slots get a temporary string instead of a reference into the task, which may be gone
    // before the last slot has run.
    emit m_owner->ConvertationStarted(QString(task.source));
}

void CloudController::Impl::HandleStatus(Task& task, CloudProtocol::Reply const& reply) {
    CloudProtocol::Status const status = CloudProtocol::ParseStatus(reply);
    CLOUD_TRACE << "Convertation for id: " << task.id << " is " << status.percent
                << " status: " << status.step.toStdString();
    // Copied before the signal below, after which the task may no longer exist; StartDownload
    // looks it up again by this id.
    qint64 const id = task.id;
    if (!status.IsFinished()) {
        // Same order as after the upload: arm the next poll first, then emit and leave without
        // using the task again.
        ArmPoll();
        emit m_owner->ConvertationProgress(QString(task.source), status.percent);
        return;
    }
    emit m_owner->ConvertationProgress(QString(task.source), status.percent);
    StartDownload(id, status);
}

void CloudController::Impl::StartDownload(qint64 id, CloudProtocol::Status const& status) {
    // The progress signal may have cancelled the task.
    Task* task = Find(id);
    if (!task) {
        return;
    }
    CLOUD_TRACE << "Convertation for id: " << id
                << " is finished. Converted file size: " << status.size;
    if (status.downloadUrl.isEmpty()) {
        return Fail(id, ServiceError);
    }
    // The service may deliver another format than the one asked for. If jpg was requested for
    // a.jpg and the service reports zip, a known extension, the result is saved as a.jpg.zip. An
    // unknown extension never reaches the file name. This has to happen before the QSaveFile below
    // is given its path.
    if (!status.ext.isEmpty() && status.ext != task->format) {
        if (IsKnownResultExtension(status.ext)) {
            task->format = status.ext;
            task->destination += QLatin1Char('.') + status.ext;
        } else {
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": Ignoring result extension for id: " << id;
        }
    }
    task->expectedSize = status.size;
    // Written beside the destination and renamed into place once complete.
    task->result = std::make_unique<QSaveFile>(task->destination);
    // An existing file is refused rather than replaced, which QSaveFile's commit would otherwise
    // do.
    if (QFileInfo::exists(task->destination) || !task->result->open(QIODevice::WriteOnly)) {
        CLOUD_TRACE << "Saving for id: " << id << " failed";
        return Fail(id, WriteError);
    }
    task->state = Downloading;
    Register(Network().get(m_requests.Plain(status.downloadUrl)), *task);
    // Emitted last, with the download already registered, since a slot may cancel the task and
    // invalidate the pointer.
    emit m_owner->ConvertationFinished(QString(task->source));
}

void CloudController::Impl::WriteResult(Task& task, QNetworkReply* reply, QByteArray const& data) {
    if (!CarriesResult(*reply)) {
        return;
    }
    // A short write and the -1 of a failed one both differ from the size, so one comparison
    // catches the two.
    if (task.result->write(data) != data.size()) {
        CLOUD_TRACE << "Saving for id: " << task.id << " failed";
        return Fail(task.id, WriteError);
    }
    task.written += data.size();
    CLOUD_TRACE << "Downloading for id: " << task.id << " Downloaded: " << task.written
                << " From: " << task.expectedSize;
    qint64 total = task.expectedSize;
    // With no expected size, a Content-Length of 5000 and 1200 bytes written, progress reads 1200
    // of 5000; without the length it reads 1200 of 1200.
    if (total <= 0) {
        // The announced size was missing or out of range: the reply's own length
        // is the best estimate, and at worst what has arrived.
        qint64 const announced = AnnouncedLength(*reply);
        total = announced > 0 ? announced : task.written;
    }
    emit m_owner->DownloadProgress(QString(task.source), task.written, total);
}

// Checks transport and status first, then the content, and renames last. A return before commit
// leaves the destination untouched, as QSaveFile drops its temporary file when destroyed
// uncommitted.
void CloudController::Impl::CompleteDownload(Task& task, QNetworkReply* reply) {
    if (auto const failure = ReplyFailureOf(*reply)) {
        CLOUD_TRACE << "Network error on request : " << task.id << " "
                    << reply->errorString().toStdString();
        return Fail(task.id, *failure);
    }
    // A 2xx answer with an empty body also counts as no result, so no empty file is put in place.
    if (!CarriesResult(*reply) || task.written == 0) {
        CLOUD_TRACE << "No result for id: " << task.id;
        return Fail(task.id, ServiceError);
    }
    // Looked up a second time because a file may have appeared at the destination while the
    // download ran.
    if (QFileInfo::exists(task.destination) || !task.result->commit()) {
        CLOUD_TRACE << "Saving for id: " << task.id << " failed";
        return Fail(task.id, WriteError);
    }
    Complete(task.id);
}

}  // namespace Kestrix::PDF::Converter
