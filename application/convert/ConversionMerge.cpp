/*
 * Does the two kinds of merging a job can need: inputs joined before one conversion, and results
 * joined after many. Both go through RunMerge, which works on a job thread and posts the outcome
 * back, where it is dropped if the merge was cancelled. MergeFirst renames the merged document and
 * passes it on as the job's only file. MergeResultDocs merges into the first written result and
 * then removes the others. Files the merger left out are reported by the URL the user gave.
 */
#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>

#include "ConverterControllerImpl.h"
#include "LogStream.h"
#include "documenthub/SignatureConsent.h"
#include "nameindexing/NumberedPath.h"

namespace Kestrix::PDF::Convertation {

namespace {

QString Text(const ioPath& path) {
    return QString::fromStdString(path.string());
}

QUrl FileUrl(const ioPath& path) {
    return QUrl::fromLocalFile(Text(path));
}

// Compares the files rather than the text, so two spellings of one path match.
bool SameFile(const ioPath& a, const ioPath& b) {
    return QFileInfo(Text(a)) == QFileInfo(Text(b));
}

}  // namespace

void ConverterController::Impl::RunMerge(Service::IMergeWorker::Task task, MergeDone then) {
    // The flag returned by Start both stops the merge and identifies it: the posted part compares
    // it with mergeStop to see whether this merge is still the current one.
    mergeStop = jobs.Start([this, task, then](const Jobs::StopFlag& stop) mutable {
        task.stop = stop;
        const Service::IMergeWorker::Result merged = merger->MegrgeDocs(task);
        jobs.Post([this, stop, merged, then] {
            if (mergeStop != stop) {
                // Cancelled: nothing of the merge may stay.
                if (!merged.output.empty()) merged.output.remove();
                return;
            }
            // Cleared before the callback, which may plan files and start another merge; clearing
            // it afterwards would lose that merge's flag.
            mergeStop.reset();
            then(merged);
        });
    });
}

void ConverterController::Impl::MergeFirst(const QList<QUrl>& files,
                                           std::function<void(const QList<QUrl>&)> then) {
    Service::IMergeWorker::Task task;
    for (const QUrl& file : files) {
        const QString local = file.toLocalFile();
        const auto info = encryptionInfo.find(local);
        // An input without an entry gets an empty password.
        task.documents.emplace_back(ioPath::innerFrom(local), info == encryptionInfo.end()
                                                                  ? std::string()
                                                                  : info->second.password);
    }
    RunMerge(task, [this, files, then](const Service::IMergeWorker::Result& merged) {
        QList<QUrl> mergedFiles;
        // On failure the signal has already been sent and the conversion is not planned.
        if (!AdoptMergedInputs(files, merged, mergedFiles)) return;
        MergedSources sources;
        for (const QUrl& file : files)
            sources.emplace_back(ioPath::innerFrom(file.toLocalFile()), file);
        ReportNotMerged(merged.notMerged, sources);
        then(mergedFiles);
    });
}

// Names the merged document after the first input and makes it the job's input. False means that
// failedToMergeFiles was sent and mergedFiles is unchanged.
bool ConverterController::Impl::AdoptMergedInputs(const QList<QUrl>& files,
                                                  const Service::IMergeWorker::Result& merged,
                                                  QList<QUrl>& mergedFiles) {
    if (merged.output.empty() || !merged.output.exists()) {
        emit owner->failedToMergeFiles(files);
        return false;
    }
    // Only the last suffix is cut: "plan.v2.pdf" gives "plan.v2_merged.pdf".
    const QString name = QFileInfo(files.first().toLocalFile()).completeBaseName() + "_merged.pdf";
    const ioPath renamed = ioPath::innerFrom(
        QFileInfo(Text(merged.output.parent()) + QLatin1Char('/') + name).absoluteFilePath());
    if (renamed != merged.output && !merged.output.rename(renamed)) {
        // The merged document may hold decrypted pages: it must not stay behind.
        merged.output.remove();
        emit owner->failedToMergeFiles(files);
        return false;
    }
    // The passwords belonged to the separate inputs. The merged file is looked up under its own
    // path and is converted without one.
    encryptionInfo.clear();
    tempMergedFile.Reset(renamed);
    mergedFiles = {FileUrl(renamed)};
    return true;
}

// Translates the merger's paths back to the user's URLs. The search stops at the first match, so
// one path gives one report; a path that matches no source gives none.
void ConverterController::Impl::ReportNotMerged(const std::list<ioPath>& notMerged,
                                                const MergedSources& sources) {
    for (const ioPath& path : notMerged) {
        for (const auto& [merged, url] : sources) {
            if (!SameFile(merged, path)) continue;
            LOG(WARNING) << Q_FUNC_INFO << ": "
                         << "Not merged: " << url.toString();
            emit owner->failed(url);
            break;
        }
    }
}

// Runs on a job thread, where waiting for the document to open is acceptable. Returns the path of
// the copy, or an empty string on any failure.
QString CopyForMerge(IPDFProvider& provider, const QString& local, const QString& savePath,
                     const std::optional<std::string>& password) {
    ioPath target = ioPath::innerFrom(savePath);
    // QFile::copy does not overwrite, so an existing target would make the copy fail.
    if (target.exists()) target = Util::GetNumberedPath(target);
    if (!password) return QFile::copy(local, Text(target)) ? Text(target) : QString();
    // A protected input is merged from an unprotected copy, opened with its password.
    const IPDFProvider::OpenDocInfo opened =
        provider.OpenDocument(ioPath::innerFrom(local), *password).get();
    if (opened.documentId < 0) return {};
    const bool saved = SaveReadableCopy(provider, opened.documentId, target);
    // Closed whether or not the copy was saved, so the document does not stay open.
    provider.CloseDoument(opened.documentId);
    return saved ? Text(target) : QString();
}

void ConverterController::Impl::MergeResultDocs() {
    VLOG(30) << Q_FUNC_INFO << ": "
             << " Let's do some merging";
    // Only results this job wrote take part: they are merged into the first of them, and all
    // the others are removed afterwards.
    Service::IMergeWorker::Task task;
    // Slots are in input order, which becomes the order of the documents in the merge.
    for (const ResultSlot& slot : results)
        if (slot.state == ResultSlot::State::Converted) task.documents.emplace_back(slot.path, "");
    // Even with nothing to merge the outcome comes on a later turn, after every file's report.
    if (!task.documents.empty()) task.target = task.documents.front().first;
    RunMerge(task, [this](const Service::IMergeWorker::Result& merged) {
        for (const ResultSlot& slot : results) {
            // The merged output is one of the results itself. With three results merged into the
            // first, the second and third are removed.
            if (slot.state == ResultSlot::State::Converted && !SameFile(slot.path, merged.output))
                slot.path.remove();
        }
        FinishResultsMerge(merged);
    });
}

// Sends the outcome of a results merge. If an output exists, the files left out are reported one
// by one and mergeFinished still follows; without an output there is a single failure signal.
void ConverterController::Impl::FinishResultsMerge(const Service::IMergeWorker::Result& merged) {
    QList<QUrl> notMerged;
    for (const ioPath& path : merged.notMerged) notMerged << FileUrl(path);
    tempMergedFile.Release();
    if (merged.output.empty() || !merged.output.exists()) {
        emit owner->failedToMergeFiles(notMerged);
        return;
    }
    MergedSources sources;
    // Pairs each written result with the URL of its source, so a failure names the user's file and
    // not the intermediate PDF.
    for (const ResultSlot& slot : results)
        if (slot.state == ResultSlot::State::Converted) sources.emplace_back(slot.path, slot.url);
    ReportNotMerged(merged.notMerged, sources);
    emit owner->mergeFinished(FileUrl(merged.output));
}

void ConverterController::Impl::RemoveWrittenResults() {
    for (ResultSlot& slot : results) {
        if (slot.state == ResultSlot::State::Converted) slot.path.remove();
        // Returns the slot to its state at the start of the job but keeps it in the list, so the
        // indexes held by tasks still fit.
        slot = {};
    }
}

}  // namespace Kestrix::PDF::Convertation
