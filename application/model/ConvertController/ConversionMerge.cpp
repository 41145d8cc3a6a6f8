/*
 * Joins documents at either end of a conversion. MergeFirst combines the inputs into one temporary
 * file that replaces them in the list, while MergeResultDocs combines the converted results into
 * the first of them and reports the outcome by signal. CopyForMerge prepares an input as an
 * unprotected copy on disk. Failures are reported through signals or empty return values.
 */
#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>

#include "ConverterControllerImpl.h"
#include "LogStream.h"
#include "nameindexing/NumberedPath.h"

namespace Kestrix::PDF::Convertation {

namespace {

QString Text(const ioPath& path) {
    return QString::fromStdString(path.string());
}

QUrl FileUrl(const ioPath& path) {
    return QUrl::fromLocalFile(Text(path));
}

// Comparing as QFileInfo lets two spellings of one path count as the same file, which a plain
// string comparison would miss.
bool SameFile(const ioPath& a, const ioPath& b) {
    return QFileInfo(Text(a)) == QFileInfo(Text(b));
}

}  // namespace

// Needs a non-empty list, as the merged name comes from its first entry. On failure it returns
// false with the list and the stored passwords unchanged.
bool ConverterController::Impl::MergeFirst(QList<QUrl>& files) {
    Service::IMergeWorker::Task task;
    for (const QUrl& file : files) {
        const QString local = file.toLocalFile();
        // An input without an entry in encryptionInfo goes to the merger with an empty password.
        const auto info = encryptionInfo.find(local);
        task.documents.emplace_back(ioPath::innerFrom(local), info == encryptionInfo.end()
                                                                  ? std::string()
                                                                  : info->second.password);
    }
    const Service::IMergeWorker::Result merged = merger->MegrgeDocs(task);
    if (merged.output.empty() || !merged.output.exists()) {
        emit owner->failedToMergeFiles(files);
        return false;
    }
    // Only the last suffix is dropped: a first input "report.v2.pdf" gives "report.v2_merged.pdf".
    const QString name = QFileInfo(files.first().toLocalFile()).completeBaseName() + "_merged.pdf";
    const ioPath renamed = ioPath::innerFrom(
        QFileInfo(Text(merged.output.parent()) + QLatin1Char('/') + name).absoluteFilePath());
    if (renamed != merged.output && !merged.output.rename(renamed)) {
        // The merged document may hold decrypted pages: it must not stay behind.
        merged.output.remove();
        emit owner->failedToMergeFiles(files);
        return false;
    }
    // From here on the merged file is the only input, so the passwords kept for the old paths go
    // together with the old list.
    files.clear();
    encryptionInfo.clear();
    tempMergedFile.Reset(renamed);
    files.append(FileUrl(renamed));
    return true;
}

// Returns the path actually written, which differs from savePath when that name was taken, or an
// empty string on failure. For a protected input it waits for the engine to open and save.
QString ConverterController::Impl::CopyForMerge(const QString& local, const QString& savePath) {
    ioPath target = ioPath::innerFrom(savePath);
    if (target.exists()) target = Util::GetNumberedPath(target);
    const auto info = encryptionInfo.find(local);
    if (info == encryptionInfo.end())
        return QFile::copy(local, Text(target)) ? Text(target) : QString();
    // A protected input is merged from an unprotected copy, opened with its password.
    const IPDFProvider::OpenDocInfo opened =
        provider->OpenDocument(ioPath::innerFrom(local), info->second.password).get();
    if (opened.documentId < 0) return {};
    const bool saved = provider->SaveDocumentAs(opened.documentId, target).get();
    // Closing comes before the result is examined, so the document is closed whether or not saving
    // succeeded.
    provider->CloseDoument(opened.documentId);
    return saved ? Text(target) : QString();
}

// Emits exactly one signal: mergeFinished when the output exists on disk, otherwise
// failedToMergeFiles with the inputs the merger left out.
void ConverterController::Impl::MergeResultDocs() {
    VLOG(30) << Q_FUNC_INFO << ": "
             << " Let's do some merging";
    const Service::IMergeWorker::Result merged = MergeConvertedFiles();
    QList<QUrl> notMerged;
    for (const ioPath& path : merged.notMerged) notMerged << FileUrl(path);
    tempMergedFile.Release();
    if (!merged.output.empty() && merged.output.exists())
        emit owner->mergeFinished(FileUrl(merged.output));
    else
        emit owner->failedToMergeFiles(notMerged);
}

Service::IMergeWorker::Result ConverterController::Impl::MergeConvertedFiles() {
    // Only results this job wrote take part: they are merged into the first of them, and all
    // the others are removed afterwards.
    Service::IMergeWorker::Task task;
    for (const ResultSlot& slot : results)
        if (slot.state == ResultSlot::State::Converted) task.documents.emplace_back(slot.path, "");
    // With nothing converted the empty result makes MergeResultDocs report a failure with an empty
    // list.
    if (task.documents.empty()) return {};
    task.target = task.documents.front().first;
    Service::IMergeWorker::Result merged = merger->MegrgeDocs(task);
    // The slot whose path is the merged output must survive, as it now holds all the pages.
    for (const ResultSlot& slot : results) {
        if (slot.state == ResultSlot::State::Converted && !SameFile(slot.path, merged.output))
            slot.path.remove();
    }
    return merged;
}

}  // namespace Kestrix::PDF::Convertation
