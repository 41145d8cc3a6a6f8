/*
 * Runs the GUI-thread side of file conversion: it wires the converter stacks to handlers, checks
 * files before a job, and starts or cancels jobs. Checks and job starts pass through one serial
 * queue. A check opens the PDF through the provider, asks for a password if one is needed, and
 * records in encryptionInfo what the job must know; a job start ends in a queued signal that
 * reaches ConvertFileImpl. The state lives in Impl, and a counter raised by clear() lets late
 * answers recognise that they are stale.
 */
#include "ConverterController.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "ConverterControllerImpl.h"
#include "LogStream.h"
#include "QStringPath.h"
#include "kestrix/remote/CloudController.h"

namespace Kestrix::PDF::Convertation {

using Converter::AbstractConverter;

ConverterController::Impl::Impl(ConverterController* owner, std::shared_ptr<IPDFProvider> provider,
                                std::shared_ptr<ConvertationStatisticsController> statistics,
                                ConverterServices services)
    : owner(owner),
      provider(std::move(provider)),
      // Without a statistics controller the counts are still kept; nothing is sent.
      statistics(statistics ? std::move(statistics)
                            : std::make_shared<ConvertationStatisticsController>(nullptr)),
      merger(std::move(services.merger)),
      askPassword(std::move(services.askPassword)),
      converters(std::move(services.converters)) {}

ConverterController::Impl::~Impl() {
    // A merge still running uses the merger and may write the temporary merged document.
    jobs.StopAndWait();
    // The converters go first, the last stack first, so none reports into a half-gone job.
    while (!converters.empty()) converters.pop_back();
    // Removed last, when neither a merge nor a converter is left that could still use the file.
    tempMergedFile.Release();
}

ConverterController::ConverterController(
    std::shared_ptr<IPDFProvider> provider,
    std::shared_ptr<ConvertationStatisticsController> statistics, QObject* parent)
    : ConverterController(
          provider, std::move(statistics),
          [&provider] {
              // The lambda reads provider by reference while the same call also passes it on.
              // Argument evaluation order is unspecified, so provider has to be copied there: a
              // move could leave this line with a null pointer.
              ConverterServices services =
                  MakeStandardServices(provider, std::make_shared<Converter::CloudController>());
              services.askPassword = AskPasswordInDialog;
              return services;
          }(),
          parent) {}

ConverterController::ConverterController(
    std::shared_ptr<IPDFProvider> provider,
    std::shared_ptr<ConvertationStatisticsController> statistics, ConverterServices services,
    QObject* parent)
    : QObject(parent),
      m_impl(std::make_unique<Impl>(this, std::move(provider), std::move(statistics),
                                    std::move(services))) {
    // A queued connection stores its arguments in an event, so the list type must be known to Qt's
    // meta-type system.
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    // Queued, so that emitting the signal returns at once and the job never runs inside the step
    // or the QML call that asked for it.
    connect(this, &ConverterController::convertFilesRequested, this,
            &ConverterController::ConvertFileImpl, Qt::QueuedConnection);
    for (const auto& converter : m_impl->converters) ConnectConverter(converter.get());
}

ConverterController::~ConverterController() = default;

void ConverterController::ConnectConverter(AbstractConverter* converter) {
    Impl* impl = m_impl.get();
    // With impl as context object, the connection ends when impl is destroyed, and a signal from
    // another thread is handled on impl's thread. QOverload picks between the two Finished
    // signals: one result path here, a list of image paths below.
    connect(converter, QOverload<const QString&, QString>::of(&AbstractConverter::Finished), impl,
            [impl](const QString& source, const QString& result) {
                impl->OnConvertationFinshed(source, result);
            });
    connect(converter, QOverload<const QString&, QStringList>::of(&AbstractConverter::Finished),
            this, &ConverterController::OnImagesFinished);
    connect(converter, &AbstractConverter::UploadProgress, this,
            &ConverterController::OnUploadProgress);
    connect(converter, &AbstractConverter::DownloadProgress, this,
            &ConverterController::OnDownloadProgress);
    connect(converter, &AbstractConverter::ConvertationStarted, this,
            &ConverterController::OnStarted);
    connect(converter, &AbstractConverter::ConvertationProgress, this,
            &ConverterController::OnProgress);
    connect(converter, &AbstractConverter::Failed, this, &ConverterController::OnFailed);
}

// The QML context does not take ownership, so the controller's lifetime stays with its C++ owner.
void ConverterController::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    engine->rootContext()->setContextProperty(QStringLiteral("convertationController"), this);
}

void ConverterController::clear() {
    // Makes every check under way stale: each compares the number it started with against this
    // one.
    ++m_impl->checkGeneration;
    // A merge still running is abandoned: what it writes is removed when it ends.
    if (m_impl->mergeStop) *m_impl->mergeStop = true;
    // Dropping the flag also makes convertationInProgress() stop counting the abandoned merge,
    // even if it has not ended yet.
    m_impl->mergeStop.reset();
    m_impl->mergeResults = false;
    m_impl->results.clear();
    m_impl->encryptionInfo.clear();
    m_impl->tasks.clear();
}

// done() must be called on every path, because the next queued check or job waits for it. A
// cleared check therefore emits no fileChecked but still finishes its step.
void ConverterController::checkFile(QUrl filePath) {
    Impl* impl = m_impl.get();
    impl->steps.Add([this, impl, filePath](SerialSteps::Done done) {
        impl->CheckFile(filePath, [this, filePath, done](std::optional<int> result) {
            if (result) emit fileChecked(filePath, *result);
            done();
        });
    });
}

// Calls answer exactly once for a file settled by its URL or suffix, and does so before returning.
// For a PDF the answer comes from the completion callback of OpenAskingPassword.
void ConverterController::Impl::CheckFile(const QUrl& url,
                                          std::function<void(std::optional<int>)> answer) {
    if (!url.isLocalFile()) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Not a local file: " << url.toString();
        answer(FileInvalid);
        return;
    }
    const QString local = url.toLocalFile();
    // Only PDFs are opened here; a file of another type is accepted unopened, so damage in it is
    // not noticed at this stage.
    if (RoutingSuffix(local) != kPdfExtension) {
        answer(FileAccepted);
        return;
    }
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Checking file: " << local;
    // Remembered to detect a clear() during the asynchronous opening. If the check starts at 4 and
    // clear() raises the counter to 5, the prompt is skipped and the completion answers with no
    // value.
    const std::uint64_t generation = checkGeneration;
    OpenAskingPassword(
        provider, ioPath::innerFrom(local),
        [this, generation, name = QFileInfo(local).fileName()]() -> std::optional<std::string> {
            // Nobody waits for the answer of a cleared check.
            if (generation != checkGeneration || !askPassword) return std::nullopt;
            return askPassword(name);
        },
        relay,
        [this, local, generation, answer](const PasswordOpening& opened) {
            if (generation != checkGeneration) {
                // Cleared meanwhile: what the check learned belongs to no job.
                if (opened.documentId >= 0) provider->CloseDoument(opened.documentId);
                answer(std::nullopt);
                return;
            }
            answer(CheckedPdf(local, opened));
        });
}

// Turns the outcome of the opening into a CheckResult and takes over the open document: each path
// that has a valid id closes it. A declined password is tested first, so that it is reported as
// PasswordRefused and not as an invalid file.
int ConverterController::Impl::CheckedPdf(const QString& local, const PasswordOpening& opened) {
    if (opened.passwordDeclined) return PasswordRefused;
    if (opened.documentId < 0) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Looks like file: " << local << " invalid.";
        return FileInvalid;
    }
    // A damaged file that the engine repairs into an empty document has nothing to convert.
    if (provider->GetPageCount(opened.documentId) <= 0) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Looks like file: " << local << " invalid.";
        provider->CloseDoument(opened.documentId);
        return FileInvalid;
    }
    if (!opened.password.empty()) {
        // The converters read a protected file only through an unprotected copy, so a file
        // that needed a password is always exported first.
        encryptionInfo.try_emplace(local, EncryptionInfo{true, opened.password});
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Looks like file: " << local << " required pasword";
    }
    // operator[] keeps a password stored just above and adds an entry with an empty one otherwise.
    // A PDF that opens freely but forbids extracting pages thus ends as {true, ""}, while an
    // unrestricted one adds no entry.
    if (provider->IsExtractingPagesProtected(opened.documentId)) {
        VLOG(30) << Q_FUNC_INFO << ": "
                 << "Looks like file: " << local << " required extracting before convertation";
        encryptionInfo[local].needExport = true;
    }
    VLOG(30) << Q_FUNC_INFO << ": "
             << "File: " << local << " valid for convertation";
    provider->CloseDoument(opened.documentId);
    return FileAccepted;
}

// A job can be busy in three ways: conversions started, files still waiting, or a merge running,
// which is the only time mergeStop is set.
bool ConverterController::convertationInProgress() {
    return !m_impl->tasks.empty() || !m_impl->pendingFiles.isEmpty() || m_impl->mergeStop;
}

// The flag is set before the converters are told, so it already holds for whatever they report
// while cancelling. A converter that refuses is only logged, and the rest of the cancellation goes
// on.
void ConverterController::cancelConvertation() {
    m_impl->cancelled = true;
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Aborting convertation";
    for (const auto& converter : m_impl->converters) {
        if (!converter->CancelConvertation())
            VLOG(30) << Q_FUNC_INFO << ": "
                     << "Can't abort convertation";
    }
    // A cancelled job leaves nothing of what it wrote.
    m_impl->RemoveWrittenResults();
    // Has to follow the removal, since it empties the result slots that record what the job wrote.
    clear();
    VLOG(30) << Q_FUNC_INFO << ": "
             << "Abort convertation is succeed";
    // The elapsed time is still valid here because clear() leaves startTime alone.
    m_impl->statistics->TrackConvertation(false, true, m_impl->ElapsedTime());
}

void ConverterController::convertationDialogRequested() {
    emit showConvertationDialog();
}

// Counts started conversions only: with two tasks running and three files waiting it returns 2.
int ConverterController::convertationFilesCount() {
    return static_cast<int>(m_impl->tasks.size());
}

void ConverterController::convertFiles(QList<QUrl> files, QString toExtention, QUrl destDir,
                                       bool merge) {
    // The job reads what the checks asked before it record.
    m_impl->steps.Add([=](SerialSteps::Done done) {
        // The step ends once the signal is emitted; the job itself starts later through the queued
        // connection. The arguments were captured by value because the step may run long after
        // convertFiles returned.
        emit convertFilesRequested(files, toExtention, destDir, merge);
        done();
    });
}

}  // namespace Kestrix::PDF::Convertation
