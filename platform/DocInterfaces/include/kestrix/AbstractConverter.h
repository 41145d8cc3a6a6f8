#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <any>
#include <map>
#include <string>

#include "kestrix/DocInterfacesExport.h"

namespace Kestrix::PDF::Converter {

// The one interface through which the conversion workflow drives every converter.
// Tasks are keyed by their source path: a converter holds at most one task per
// source, and every signal names the source it is about.
class KESTRIX_DOCINTERFACES_EXPORT AbstractConverter : public QObject {
    Q_OBJECT

public:
    struct Task {
        QString format;       // target extension without the dot, e.g. "docx"
        QString source;       // absolute path of the file to convert
        QString destination;  // requested path of the result
        std::map<std::string, std::any> options;
    };

    // Values are fixed: statistics and the workflow tell them apart by number.
    enum ErrorType {
        NetworkError = 1,
        ProxyError = 2,
        SslError = 3,
        ReadError = 4,
        WriteError = 5,
        InvalidOrEncrypted = 6,
        ServiceError = 7,
    };
    Q_ENUM(ErrorType)

    // Option keys of Task::options.
    static constexpr const char* kNeedExportOption = "need_export";  // bool; presence counts
    static constexpr const char* kPasswordOption = "password";       // std::string, non-empty

    explicit AbstractConverter(QObject* parent = nullptr);
    ~AbstractConverter() override;

    // True when the task was accepted (asynchronous converters) or completed;
    // false when refused (no signal follows) or failed while the call ran.
    virtual bool ConvertFile(Task const& task) = 0;
    // Abandons every running task; no signal follows for them.
    virtual bool CancelConvertation() = 0;
    // Source extension (lower case, no dot) -> target extensions.
    virtual std::map<QString, QStringList> GetSupportedFormats() const = 0;
    virtual bool DoesServiceAvailable() = 0;

signals:
    void ConvertationStarted(QString const& source);
    void ConvertationProgress(QString const& source, double percent);
    void ConvertationFinished(QString const& source);
    void UploadProgress(QString const& source, qint64 sent, qint64 total);
    void DownloadProgress(QString const& source, qint64 received, qint64 total);
    // An empty result (or list entry) means that result could not be put in place.
    void Finished(QString const& source, QString result);
    void Finished(QString const& source, QStringList results);
    void Failed(QString const& source, Kestrix::PDF::Converter::AbstractConverter::ErrorType type);
};

}  // namespace Kestrix::PDF::Converter

Q_DECLARE_METATYPE(Kestrix::PDF::Converter::AbstractConverter::Task)
