/*
 * Builds the addresses and JSON bodies sent to the service and turns its replies into plain
 * values, keeping no state between calls. ParseReply comes first; the other readers take its
 * result. Missing or mistyped members become empty or default values instead of errors, so callers
 * must check what they get.
 */
#include "kestrix/remote/CloudProtocol.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace Kestrix::PDF::Converter::CloudProtocol {

namespace {

const QString kCodeKey = QStringLiteral("code");
const QString kFinishedStep = QStringLiteral("finished");

// A JSON number that holds a whole value inside the int32 range.
std::optional<int> Int32Of(QJsonValue const& value) {
    // 12 and 12.0 pass; 12.5, 3000000000 and the string "12" give nothing. The range is tested
    // before the cast, which is undefined for a double that does not fit.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    double const number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

QByteArray IndentedJson(QJsonObject const& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

}  // namespace

bool Status::IsFinished() const {
    return step == kFinishedStep;
}

QUrl ServiceUrl(QString const& urlTemplate, QString const& resource) {
    return QUrl(urlTemplate.arg(resource), QUrl::StrictMode);
}

bool IsUsableTemplate(QString const& urlTemplate) {
    // Without the marker there is no place for the resource, and "process" and "processes" would
    // lead to the same address.
    if (!urlTemplate.contains(QLatin1String("%1"))) {
        return false;
    }
    QUrl const url = ServiceUrl(urlTemplate, QStringLiteral("process"));
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QByteArray CreateBody(QString const& apiKey, QString const& inputFormat,
                      QString const& outputFormat) {
    return IndentedJson(
        {{"apikey", apiKey}, {"inputformat", inputFormat}, {"outputformat", outputFormat}});
}

QByteArray StartBody(QString const& outputFormat) {
    return IndentedJson({{"input", "upload"}, {"outputformat", outputFormat}});
}

QString SourceSuffix(QString const& sourcePath) {
    // A name without a dot gives an empty suffix.
    return QFileInfo(sourcePath).suffix();
}

QUrl UploadUrl(QUrl const& uploadBase, QString const& sourcePath) {
    // Encoding keeps special characters inside the segment: "a b#1.doc" becomes "a%20b%231.doc",
    // while a bare "#" would start a fragment and cut the name short.
    QString const segment =
        QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(sourcePath).fileName()));
    return QUrl(uploadBase.toString(QUrl::FullyEncoded) + QLatin1Char('/') + segment,
                QUrl::StrictMode);
}

Reply ParseReply(QByteArray const& body) {
    // Malformed JSON or a top-level array gives an empty object, and so a reply with neither code
    // nor members.
    QJsonObject const object = QJsonDocument::fromJson(body).object();
    Reply reply;
    if (object.contains(kCodeKey)) {
        // A code that is not an int32, such as the string "500", becomes 0: no error, but the
        // members stay hidden.
        reply.code = Int32Of(object.value(kCodeKey)).value_or(0);
    } else {
        reply.members = object;
    }
    return reply;
}

QUrl ServiceAddress(QString const& text) {
    if (text.isEmpty()) {
        return {};
    }
    QUrl const url(QStringLiteral("https:") + text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        return {};
    }
    return url;
}

QUrl ProcessUrl(Reply const& createReply) {
    return ServiceAddress(createReply.members.value("url").toString());
}

QUrl UploadBaseUrl(Reply const& startReply) {
    return ServiceAddress(startReply.members.value("upload").toObject().value("url").toString());
}

bool IsUploadSaved(Reply const& uploadReply) {
    // Any code, even 0, means the upload is not confirmed.
    return !uploadReply.code &&
           uploadReply.members.value("message").toString() == QLatin1String("File saved.");
}

Status ParseStatus(Reply const& statusReply) {
    QJsonObject const& members = statusReply.members;
    Status status;
    // An absent percent stays at -1, while one that is present but not a number reads as 0.
    if (members.contains("percent")) {
        QJsonValue const percent = members.value("percent");
        status.percent = percent.isDouble() ? percent.toDouble() : 0;
    }
    status.step = members.value("step").toString();
    QJsonObject const output = members.value("output").toObject();
    status.downloadUrl = ServiceAddress(output.value("url").toString());
    // A size of 3000000000 does not fit an int32 and reads as 0, the same as no size.
    status.size = Int32Of(output.value("size")).value_or(0);
    status.ext = output.value("ext").toString();
    return status;
}

}  // namespace Kestrix::PDF::Converter::CloudProtocol
