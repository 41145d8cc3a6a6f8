#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// Requests and replies of the cloud conversion service, free of any networking,
// so the exchange can be checked byte by byte.
namespace Kestrix::PDF::Converter::CloudProtocol {

// A reply's top-level object. A reply that carries "code" exposes nothing else.
struct Reply {
    std::optional<int> code;
    QJsonObject members;

    // Only a code of 1 or more reports a failure; lower codes just hide the members.
    bool IsError() const { return code && *code >= 1; }
};

struct Status {
    double percent = -1;
    QString step;
    QUrl downloadUrl;
    qint64 size = 0;  // 0 when absent or not a 32-bit integer
    QString ext;

    bool IsFinished() const;
};

// "https://host/v1/%1" with the resource ("process" or "processes") put in.
QUrl ServiceUrl(QString const& urlTemplate, QString const& resource);
// A template is usable when it yields an absolute https URL with a host.
bool IsUsableTemplate(QString const& urlTemplate);

QByteArray CreateBody(QString const& apiKey, QString const& inputFormat,
                      QString const& outputFormat);
QByteArray StartBody(QString const& outputFormat);
// The text after the last "." of the file name, case kept.
QString SourceSuffix(QString const& sourcePath);
// The file name goes in as one percent-encoded path segment.
QUrl UploadUrl(QUrl const& uploadBase, QString const& sourcePath);

Reply ParseReply(QByteArray const& body);
// The service hands out protocol-relative addresses; anything that does not
// become an https URL with a host reads as an empty URL.
QUrl ServiceAddress(QString const& text);
QUrl ProcessUrl(Reply const& createReply);
QUrl UploadBaseUrl(Reply const& startReply);
bool IsUploadSaved(Reply const& uploadReply);
Status ParseStatus(Reply const& statusReply);

}  // namespace Kestrix::PDF::Converter::CloudProtocol
