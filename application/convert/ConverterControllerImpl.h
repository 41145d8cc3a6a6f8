#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ConversionFormats.h"
#include "ConverterController.h"
#include "OwnedTempFile.h"
#include "documenthub/IPDFProvider.h"
#include "jobthreads/GuiRelay.h"
#include "jobthreads/JobThreads.h"
#include "model/PasswordOpening.h"
#include "model/SerialSteps.h"
#include "statistics/ConvertationStatisticsController.h"

namespace Kestrix::PDF::Convertation {

// One started conversion, keyed by the source's local path.
struct TaskInfo {
    int index = 0;     // position in the job's list: the file's result slot
    QUrl url;          // the file as QML gave it; every per-file signal carries it
    QString savePath;  // the destination handed to the converter
};

// What checkFile learned about a PDF.
struct EncryptionInfo {
    bool needExport = false;  // converted from an unprotected copy
    std::string password;     // UTF-8; empty when none was needed
};

// The result of one file of a job that merges its results.
struct ResultSlot {
    enum class State { Empty, Converted, Failed };
    State state = State::Empty;
    ioPath path;
    QUrl url;  // the file the result came from
};

// A copy of the PDF `local` at `savePath` (or its next free numbered name), decrypted with
// `password` when one is given; empty when it cannot be made. Usable from any thread.
QString CopyForMerge(IPDFProvider& provider, const QString& local, const QString& savePath,
                     const std::optional<std::string>& password);

// The job state and the services of the controller. Receives the converters' single-result
// signal; the controller relays everything else.
class ConverterController::Impl : public QObject {
public:
    using ErrorType = Converter::AbstractConverter::ErrorType;

    Impl(ConverterController* owner, std::shared_ptr<IPDFProvider> provider,
         std::shared_ptr<ConvertationStatisticsController> statistics, ConverterServices services);
    ~Impl() override;

    // File checks. `answer` gets the result, or nothing when the check was cleared meanwhile.
    void CheckFile(const QUrl& url, std::function<void(std::optional<int>)> answer);
    int CheckedPdf(const QString& local, const PasswordOpening& opened);

    // Job planning.
    void PlanJob(const QList<QUrl>& files, const QString& extension, const QUrl& destDir,
                 qint64 totalBytes);
    bool PlanFile(const QUrl& url, int index, const QString& extension, const QUrl& destDir);
    bool PassThroughPdf(const QString& local, const TaskInfo& info);
    Converter::AbstractConverter* ChooseConverter(const QString& suffix,
                                                  const QString& extension) const;
    Converter::AbstractConverter::Task BuildTask(const QString& extension, const QString& local,
                                                 const QString& savePath) const;

    // Task endings. KnownTask logs a source without a task.
    const TaskInfo* KnownTask(const QString& source) const;
    void OnConvertationFinshed(const QString& source, const QString& result);
    void FailTask(const QString& source, ErrorType type);
    // Reports the end of the job once no task runs and no file waits.
    void EndJobIfDone(bool success);
    std::string ElapsedTime() const { return CalcConvertationTime(startTime); }

    // Merging. Merges run on a job thread; `then` runs on the GUI thread unless the job was
    // cancelled meanwhile, in which case the merged document is removed.
    using MergeDone = std::function<void(const Service::IMergeWorker::Result&)>;
    void RunMerge(Service::IMergeWorker::Task task, MergeDone then);
    void MergeFirst(const QList<QUrl>& files, std::function<void(const QList<QUrl>&)> then);
    bool AdoptMergedInputs(const QList<QUrl>& files, const Service::IMergeWorker::Result& merged,
                           QList<QUrl>& mergedFiles);
    void MergeResultDocs();
    void FinishResultsMerge(const Service::IMergeWorker::Result& merged);
    // Reports, through `failed`, the file of every merged document whose pages are not all in
    // the output.
    using MergedSources = std::vector<std::pair<ioPath, QUrl>>;  // merged document, its file
    void ReportNotMerged(const std::list<ioPath>& notMerged, const MergedSources& sources);
    // Removes the results a merging job wrote so far.
    void RemoveWrittenResults();

    ConverterController* owner;
    std::shared_ptr<IPDFProvider> provider;
    std::shared_ptr<ConvertationStatisticsController> statistics;
    std::shared_ptr<Service::IMergeWorker> merger;
    PasswordPrompt askPassword;
    QList<QUrl> pendingFiles;
    std::map<QString, TaskInfo> tasks;
    std::map<QString, EncryptionInfo> encryptionInfo;
    QDateTime startTime;
    bool mergeResults = false;
    std::vector<ResultSlot> results;
    OwnedTempFile tempMergedFile;
    std::vector<std::shared_ptr<Converter::AbstractConverter>> converters;
    bool cancelled = false;
    // Counts the jobs started; a job whose number has passed was replaced by a later one.
    std::uint64_t jobNumber = 0;
    // While a service answers in a nested event loop, earlier tasks may end; the job's end
    // then waits for the outcome of the file being planned.
    bool awaitingService = false;
    std::optional<bool> deferredEnd;
    // Set while a merge runs; asks it to stop.
    Jobs::StopFlag mergeStop;
    Jobs::JobThreads jobs{this};
    // Brings the engine's answers to checks back to this object; detached when it goes.
    OwnedRelay relay{this};
    // Checks and job starts, in the order asked.
    SerialSteps steps;
    // Counts the clears; a check whose number has passed answers nothing.
    std::uint64_t checkGeneration = 0;
};

}  // namespace Kestrix::PDF::Convertation
