#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>

namespace Kestrix::PDF::Convertation {

inline const QString kPdfExtension = QStringLiteral("pdf");

// The file extension of a target format name such as "Word" or "JPEG" (any case); none for a
// name outside the table.
std::optional<QString> ExtensionForFormat(const QString& formatName);

// The suffix by which converters are chosen: lower case, so "scan.JPG" counts as "jpg".
QString RoutingSuffix(const QString& localPath);

// "<destination folder>/<source file name>.<extension>". An empty destination means the user's
// Documents folder, made when missing.
QString GenerateSavePath(const QString& source, const QString& extension, const QUrl& destDir);

// The time from `start` to `now` as "hh:mm:ss"; "00:00:00" for a null start.
std::string CalcConvertationTime(const QDateTime& start,
                                 const QDateTime& now = QDateTime::currentDateTime());

// `part` of `total` in percent, within 0..100; none when the total is not known.
std::optional<double> Percent(qint64 part, qint64 total);

}  // namespace Kestrix::PDF::Convertation
