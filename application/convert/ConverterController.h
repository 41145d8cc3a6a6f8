#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "ConverterServices.h"

class QQmlApplicationEngine;

namespace Kestrix::PDF {
class IPDFProvider;
}

namespace Kestrix::PDF::Convertation {

class ConvertationStatisticsController;

// The controller behind the conversion window and its progress window, published to QML as
// "convertationController". Checks files as the window adds them, runs one conversion job at a
// time over the converter stacks it owns, merges inputs or results when asked, and reports
// progress, results and failures as signals. Checks and jobs start in the order asked, a job
// once the checks asked before it have answered; none makes the GUI thread wait for the
// engine. GUI thread only.
class ConverterController : public QObject {
    Q_OBJECT
public:
    // Results of checkFile.
    enum CheckResult { FileAccepted = 0, FileInvalid = 2, PasswordRefused = 3 };

    // Builds the standard converter stacks and asks passwords in a modal dialog.
    ConverterController(std::shared_ptr<IPDFProvider> provider,
                        std::shared_ptr<ConvertationStatisticsController> statistics,
                        QObject* parent = nullptr);
    ConverterController(std::shared_ptr<IPDFProvider> provider,
                        std::shared_ptr<ConvertationStatisticsController> statistics,
                        ConverterServices services, QObject* parent = nullptr);
    ~ConverterController() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine);

    // Forgets the job: tasks, passwords, the merge state and the per-file results; checks still
    // under way answer nothing.
    Q_INVOKABLE void clear();
    // Checks a file as the window adds it, asking for the password of a protected PDF;
    // fileChecked tells the outcome.
    Q_INVOKABLE void checkFile(QUrl filePath);
    Q_INVOKABLE bool convertationInProgress();
    Q_INVOKABLE void cancelConvertation();
    Q_INVOKABLE void convertationDialogRequested();
    Q_INVOKABLE int convertationFilesCount();
    // Starts the job on a later turn of the event loop. toExtention is a format name such as
    // "Word" or "JPEG"; merge joins the inputs (non-PDF target) or the results (PDF target).
    Q_INVOKABLE void convertFiles(QList<QUrl> files, QString toExtention, QUrl destDir, bool merge);

signals:
    // The outcome of checkFile: 0 accepted (or not a PDF); 2 not a local file, or a PDF that
    // does not open; 3 a PDF whose password the user did not give.
    void fileChecked(QUrl filePath, int result);
    void showConvertationDialog();
    void convertServiceUnavailable();
    void convertationStarted(QUrl file);
    void fileUploadProgress(QUrl file, double percent);
    void fileConvertationProgress(QUrl file, double percent);
    void fileDownloadProgress(QUrl file, double percent);
    void convertationFinished(QUrl originalFile, QUrl resultFile);
    void imageConvertationFinished(QUrl originalFile, QList<QUrl> resultFiles);
    void mergeFinished(QUrl resultFile);
    void invalidExtention();
    void unsupportedFormat();
    void failed(QUrl file);
    void fileInvalidOrEncrypted(QUrl file);
    void failedToMergeFiles(QList<QUrl> files);
    void convertFilesRequested(QList<QUrl> files, QString toExtention, QUrl destDir, bool merge);

private:
    class Impl;

    void ConvertFileImpl(QList<QUrl> files, QString toExtention, QUrl destDir, bool merge);
    void ConnectConverter(Converter::AbstractConverter* converter);

    // Handlers of the converters' signals.
    void OnImagesFinished(const QString& source, const QStringList& results);
    void OnUploadProgress(const QString& source, qint64 sent, qint64 total);
    void OnDownloadProgress(const QString& source, qint64 received, qint64 total);
    void OnStarted(const QString& source);
    void OnProgress(const QString& source, double percent);
    void OnFailed(const QString& source, Converter::AbstractConverter::ErrorType type);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Convertation
