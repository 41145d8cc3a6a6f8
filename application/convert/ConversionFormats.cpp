/*
 * Small helpers without shared state that the conversion code uses to name targets, choose
 * converters and report time and progress.
 */
#include "ConversionFormats.h"

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <map>

#include "LogStream.h"

namespace Kestrix::PDF::Convertation {

std::optional<QString> ExtensionForFormat(const QString& formatName) {
    static const std::map<QString, QString> FORMAT_TO_EXT = {
        {"word", "docx"}, {"jpeg", "jpg"}, {"png", "png"}, {"bmp", "bmp"},
        {"html", "html"}, {"txt", "txt"},  {"pdf", "pdf"}, {"epub", "epub"}};
    // The table's keys are lower case, so the name must be lowered first. "JPEG" gives "jpg", but
    // "jpg" itself is not a format name and gives none.
    const auto found = FORMAT_TO_EXT.find(formatName.toLower());
    if (found == FORMAT_TO_EXT.end()) return std::nullopt;
    return found->second;
}

QString RoutingSuffix(const QString& localPath) {
    return QFileInfo(localPath).suffix().toLower();
}

QString GenerateSavePath(const QString& source, const QString& extension, const QUrl& destDir) {
    QString folder = destDir.toLocalFile();
    if (destDir.isEmpty()) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << " destination directory to convertation is empty!";
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
    }
    // The source's own suffix stays in the name: "report.docx" becomes "report.docx.pdf", so it
    // does not clash with the result of "report.txt".
    return folder + QLatin1Char('/') + QFileInfo(source).fileName() + QLatin1Char('.') + extension;
}

std::string CalcConvertationTime(const QDateTime& start, const QDateTime& now) {
    const qint64 seconds = start.isValid() ? start.secsTo(now) : 0;
    // QTime holds less than a day, so whole days are dropped: 90000 seconds leave 3600 and show as
    // "01:00:00".
    return QTime(0, 0)
        .addSecs(static_cast<int>(seconds % 86400))
        .toString("hh:mm:ss")
        .toStdString();
}

std::optional<double> Percent(qint64 part, qint64 total) {
    if (total <= 0) return std::nullopt;
    // Divides as double, since 50 / 200 in integers would be 0 instead of 25 percent.
    return std::clamp(static_cast<double>(part) / static_cast<double>(total) * 100.0, 0.0, 100.0);
}

}  // namespace Kestrix::PDF::Convertation
