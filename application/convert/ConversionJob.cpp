/*
 * Turns a list of files into conversion tasks and follows them until the job ends. ConvertFileImpl
 * resets the job state and hands the files to PlanJob, directly or after a first merge; PlanFile
 * then finds a converter for a file and enters it in tasks under its local path. Later reports
 * look the source up there, and those that end a file remove it and call EndJobIfDone. A job is
 * over when tasks and pendingFiles are both empty. The job number lets code that waited in a
 * nested event loop notice that another job has taken over.
 */
#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>

#include "ConverterControllerImpl.h"
#include "LogStream.h"

namespace Kestrix::PDF::Convertation {

using Converter::AbstractConverter;

void ConverterController::ConvertFileImpl(QList<QUrl> files, QString toExtention, QUrl destDir,
                                          bool merge) {
    Impl& job = *m_impl;
    // Raised before anything else, so that a PlanFile still waiting in a service check sees that
    // its job has been replaced.
    ++job.jobNumber;
    job.cancelled = false;
    job.mergeResults = false;
    job.results.clear();
    const std::optional<QString> extension = ExtensionForFormat(toExtention);
    if (!extension) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Invalid extension for convertation: " << toExtention;
        emit invalidExtention();
        return;
    }
    // An empty list ends here without a signal, though the job number and the results have already
    // been reset.
    if (files.isEmpty()) return;
    qint64 totalBytes = 0;
    for (const QUrl& file : files) totalBytes += QFileInfo(file.toLocalFile()).size();
    const QString target = *extension;
    // Merging works on PDF documents. For another target the inputs are merged first and the one
    // merged file is converted; for a PDF target the files are converted singly and their results
    // merged at the end.
    if (merge && target != kPdfExtension) {
        // The callback runs after this function has returned, so the target, folder and size are
        // captured by value. The size stays that of the original inputs.
        job.MergeFirst(files, [&job, target, destDir, totalBytes](const QList<QUrl>& merged) {
            job.PlanJob(merged, target, destDir, totalBytes);
        });
        return;
    }
    if (merge) {
        job.mergeResults = true;
        // One slot per input, in input order, so that the merged pages follow the user's order
        // however the conversions finish.
        job.results.assign(static_cast<size_t>(files.size()), ResultSlot{});
    }
    job.PlanJob(files, target, destDir, totalBytes);
}

void ConverterController::Impl::PlanJob(const QList<QUrl>& files, const QString& extension,
                                        const QUrl& destDir, qint64 totalBytes) {
    startTime = QDateTime::currentDateTime();
    statistics->SetFilesSize(totalBytes / 1000);
    statistics->SetFilesCount(files.size());
    // Kept as a member because EndJobIfDone checks it: a file that ends at once must not end the
    // job while others still wait to be planned.
    pendingFiles = files;
    const std::uint64_t job = jobNumber;
    int index = 0;
    while (!pendingFiles.isEmpty()) {
        // Taken off the list before it is planned, so that the last file, if it ends inside
        // PlanFile, can end the job.
        const QUrl url = pendingFiles.takeFirst();
        // The index advances for failed and skipped files too and thus stays equal to the file's
        // slot in results. A false return drops the remaining files.
        if (!PlanFile(url, index++, extension, destDir)) break;
    }
    // A later job may have started inside a service check: its files are its own.
    if (jobNumber == job) pendingFiles.clear();
}

// Plans one file. True means go on with the next one, even if this one failed; false stops
// planning the whole job.
bool ConverterController::Impl::PlanFile(const QUrl& url, int index, const QString& extension,
                                         const QUrl& destDir) {
    const QString local = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (!url.isLocalFile() || (!destDir.isEmpty() && !destDir.isLocalFile())) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Only local files are converted: " << url.toString() << " into "
                   << destDir.toString();
        // Entered only so that FailTask finds it, counts it and reports its URL. A remote file has
        // no local path, so its URL text serves as the key.
        tasks.emplace(local, TaskInfo{index, url, {}});
        FailTask(local, ErrorType::ReadError);
        return true;
    }
    const QString suffix = RoutingSuffix(local);
    const QString savePath = GenerateSavePath(local, extension, destDir);
    if (extension == kPdfExtension && suffix == kPdfExtension)
        return PassThroughPdf(local, TaskInfo{index, url, savePath});

    AbstractConverter* converter = ChooseConverter(suffix, extension);
    if (!converter) {
        VLOG(10) << "Could not find converter for extension " << extension;
        emit owner->unsupportedFormat();
        return false;
    }
    const std::uint64_t job = jobNumber;
    // The check may run an event loop in which earlier tasks finish. While this is set,
    // EndJobIfDone stores the outcome in deferredEnd instead of closing the job before this file
    // is entered.
    awaitingService = true;
    const bool available = converter->DoesServiceAvailable();
    // The user may have cancelled this job and started another meanwhile, inside the check's
    // event loop: then the answer belongs to nobody, and the new job's state is not this one's.
    if (jobNumber != job) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "A later job replaced the one that checked the service for " << local;
        // awaitingService is left alone here, because by now it may belong to the new job.
        return false;
    }
    awaitingService = false;
    // Tasks that ended during the check left the end of the job to this file.
    const std::optional<bool> endedMeanwhile = std::exchange(deferredEnd, std::nullopt);
    // Cancelled during the check with no new job started: whatever the job still held is dropped
    // and no signal is sent.
    if (cancelled) {
        tasks.clear();
        encryptionInfo.clear();
        results.clear();
        return false;
    }
    if (!available) {
        emit owner->convertServiceUnavailable();
        // This file never became a task, so an end that was put off for its sake has to be handled
        // now.
        if (endedMeanwhile) EndJobIfDone(*endedMeanwhile);
        return false;
    }
    const AbstractConverter::Task task = BuildTask(extension, local, savePath);
    // The local path is the key, so the same file listed twice is converted once. The second entry
    // is skipped and planning goes on.
    if (!tasks.emplace(local, TaskInfo{index, url, savePath}).second) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << " try to add exsisting task : " << local;
        if (endedMeanwhile) EndJobIfDone(*endedMeanwhile);
        return true;
    }
    VLOG(30) << Q_FUNC_INFO << ": "
             << "file: " << local << " converting to " << extension
             << " save will be permomed to: " << savePath;
    // A converter may report the failure itself before it returns false. Its task is then already
    // gone, and the lookup below keeps the file from being counted twice.
    if (!converter->ConvertFile(task)) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "Error to convertation " << local << " to extension " << extension;
        // Refused without a signal: the file ends here as unread.
        if (tasks.count(local)) FailTask(local, ErrorType::ReadError);
    }
    return true;
}

// Handles PDF to PDF, which needs no converter. Both branches enter a task and end it through the
// same functions as a real conversion, so statistics and the end of the job work alike.
bool ConverterController::Impl::PassThroughPdf(const QString& local, const TaskInfo& info) {
    if (!mergeResults) {
        // Nothing to convert: the file is its own result.
        tasks[local] = info;
        OnConvertationFinshed(local, local);
        return true;
    }
    // A job that merges its results works on a copy of its own, made (and, for a protected
    // file, decrypted) on a job thread.
    tasks[local] = info;
    const auto found = encryptionInfo.find(local);
    // Copied out here so that the job thread does not read encryptionInfo, which may be cleared
    // meanwhile.
    const std::optional<std::string> password =
        found == encryptionInfo.end() ? std::nullopt : std::optional(found->second.password);
    const QString savePath = info.savePath;
    // The thread gets copies of the values it needs. The tasks table is looked at in the posted
    // part, after the copy is done.
    jobs.Start([this, local, savePath, password](const Jobs::StopFlag&) {
        const QString copy = CopyForMerge(*provider, local, savePath, password);
        jobs.Post([this, local, copy] {
            if (!tasks.count(local)) {
                // Cancelled meanwhile: the copy must not stay in the user's folder.
                if (!copy.isEmpty()) QFile::remove(copy);
                return;
            }
            if (copy.isEmpty())
                FailTask(local, ErrorType::WriteError);
            else
                OnConvertationFinshed(local, copy);
        });
    });
    return true;
}

// The first converter that supports the pair wins, so the order of converters sets the priority.
// The suffix must already be in lower case; null means that no converter fits.
AbstractConverter* ConverterController::Impl::ChooseConverter(const QString& suffix,
                                                              const QString& extension) const {
    for (const auto& converter : converters) {
        const auto formats = converter->GetSupportedFormats();
        const auto targets = formats.find(suffix);
        if (targets != formats.end() && targets->second.contains(extension)) return converter.get();
    }
    return nullptr;
}

// Options are set only when they apply: a file without an encryptionInfo entry gets none, and an
// empty password is left out.
AbstractConverter::Task ConverterController::Impl::BuildTask(const QString& extension,
                                                             const QString& local,
                                                             const QString& savePath) const {
    AbstractConverter::Task task{extension, local, savePath, {}};
    const auto info = encryptionInfo.find(local);
    if (info == encryptionInfo.end()) return task;
    if (info->second.needExport) task.options[AbstractConverter::kNeedExportOption] = true;
    if (!info->second.password.empty())
        task.options[AbstractConverter::kPasswordOption] = info->second.password;
    return task;
}

void ConverterController::Impl::OnConvertationFinshed(const QString& source,
                                                      const QString& result) {
    const TaskInfo* task = KnownTask(source);
    if (!task) return;
    if (result.isEmpty()) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << " convertation for: " << source << " finshed. Saving file failed.";
        FailTask(source, ErrorType::WriteError);
        return;
    }
    // Copied because KnownTask returns a pointer into the map, which the erase on the next line
    // makes invalid.
    const TaskInfo info = *task;
    tasks.erase(source);
    VLOG(30) << Q_FUNC_INFO << ": "
             << " convertation for: " << source << " finshed. Saved to: " << result;
    const bool merging = mergeResults;
    // The slot must be filled before EndJobIfDone, since the last file to end starts the merge,
    // which reads the slots.
    if (merging && info.index < static_cast<int>(results.size()))
        results[info.index] = {ResultSlot::State::Converted, ioPath::innerFrom(result), info.url};
    EndJobIfDone(true);
    // Sent last, when the job's tables are settled, because a handler may start the next job.
    // Merging jobs stay silent here; their result is announced after the merge.
    if (!merging) emit owner->convertationFinished(info.url, QUrl::fromLocalFile(result));
}

// Ends a file as failed. A source that is no longer in tasks is ignored, so a second report has no
// effect.
void ConverterController::Impl::FailTask(const QString& source, ErrorType type) {
    const TaskInfo* task = KnownTask(source);
    if (!task) return;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Convertation of " << source << " failed. Error code: " << static_cast<int>(type);
    const TaskInfo info = *task;
    tasks.erase(source);
    statistics->SetUnconvertedFilesCount(statistics->GetUnconvertedFilesCount() + 1);
    statistics->SetErrors(type);
    if (mergeResults && info.index < static_cast<int>(results.size()))
        results[info.index] = {ResultSlot::State::Failed, {}, info.url};
    // The job counts as a success if at least one file did not fail: with 2 of 3 failed it is
    // true, with 3 of 3 false. The counter must therefore be raised first.
    EndJobIfDone(statistics->GetUnconvertedFilesCount() < statistics->GetFilesCount());
    // Also in a merging job: the merged document then lacks this file, and the user must know.
    if (type == ErrorType::InvalidOrEncrypted)
        emit owner->fileInvalidOrEncrypted(info.url);
    else
        emit owner->failed(info.url);
}

// The returned pointer is valid only until that task is erased, so callers that end the task copy
// it first.
const TaskInfo* ConverterController::Impl::KnownTask(const QString& source) const {
    const auto found = tasks.find(source);
    if (found != tasks.end()) return &found->second;
    // After a cancel or clear, converters may still report on their abandoned tasks.
    LOG(ERROR) << Q_FUNC_INFO << ": "
               << "Invalid file for convertation: " << source;
    return nullptr;
}

// Called after each file's end; does nothing while other files are running or waiting. In a
// merging job the end of the last file starts the merge.
void ConverterController::Impl::EndJobIfDone(bool success) {
    if (!tasks.empty() || !pendingFiles.isEmpty()) return;
    if (awaitingService) {
        deferredEnd = success;
        return;
    }
    statistics->TrackConvertation(success, false, ElapsedTime());
    if (mergeResults) MergeResultDocs();
}

// For a source that yields several images. An empty entry is reported as failed, but the other
// images still count and are announced together at the end.
void ConverterController::OnImagesFinished(const QString& source, const QStringList& results) {
    const TaskInfo* task = m_impl->KnownTask(source);
    if (!task) {
        emit failed(QUrl::fromLocalFile(source));
        return;
    }
    // Copied, as signals are emitted in the loop and the task is erased before its URL is used for
    // the last time.
    const TaskInfo info = *task;
    QList<QUrl> written;
    for (const QString& result : results) {
        if (result.isEmpty()) {
            VLOG(30) << Q_FUNC_INFO << ": "
                     << " convertation for: " << source << " finshed. Saving file failed.";
            emit failed(info.url);
            continue;
        }
        written << QUrl::fromLocalFile(result);
        VLOG(30) << Q_FUNC_INFO << ": "
                 << " convertation for: " << source << " finshed. Saved to: " << result;
    }
    m_impl->tasks.erase(source);
    m_impl->EndJobIfDone(true);
    emit imageConvertationFinished(info.url, written);
}

void ConverterController::OnUploadProgress(const QString& source, qint64 sent, qint64 total) {
    const TaskInfo* task = m_impl->KnownTask(source);
    if (!task) return;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Uploading for " << source << " sent: " << sent << " total: " << total;
    // No signal is sent while the total is unknown, such as the -1 that Qt's network classes
    // report. 300 of 1200 bytes is sent as 25.
    if (const auto percent = Percent(sent, total)) emit fileUploadProgress(task->url, *percent);
}

void ConverterController::OnDownloadProgress(const QString& source, qint64 received, qint64 total) {
    const TaskInfo* task = m_impl->KnownTask(source);
    if (!task) return;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Download for " << source << " received: " << received << " total: " << total;
    if (const auto percent = Percent(received, total))
        emit fileDownloadProgress(task->url, *percent);
}

void ConverterController::OnStarted(const QString& source) {
    const TaskInfo* task = m_impl->KnownTask(source);
    if (!task) return;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Convertation of " << source << " started";
    emit convertationStarted(task->url);
}

void ConverterController::OnProgress(const QString& source, double percent) {
    const TaskInfo* task = m_impl->KnownTask(source);
    if (!task) return;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Convertation progress for " << source << " is: " << percent;
    // Passed on as the converter gave it, without the limiting that byte counts get from Percent.
    emit fileConvertationProgress(task->url, percent);
}

void ConverterController::OnFailed(const QString& source, AbstractConverter::ErrorType type) {
    m_impl->FailTask(source, type);
}

}  // namespace Kestrix::PDF::Convertation
