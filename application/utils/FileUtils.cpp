/*
 * Turns file URLs into local paths, then asks Qt about them, hands them to the platform's file
 * manager or deletes the file. Failures do not reach the caller: a failed removal is just logged,
 * and a missing file gives zero or an empty URL. The last function touches no disk and unpacks the
 * value handed over by QML into a URL list.
 */
#include "FileUtils.h"

#include <glog/logging.h>
#include <kestrix/PlatformUtil.h>

#include <QFile>
#include <QFileInfo>

#include "LogStream.h"
#include "QStringPath.h"

namespace Kestrix::PDF::Util {

namespace {
QFileInfo infoOf(const QUrl& fileUrl) { return QFileInfo(fileUrl.toLocalFile()); }
ioPath pathOf(const QUrl& fileUrl) { return ioPath::innerFrom<QString>(fileUrl.toLocalFile()); }
}  // namespace

// A kilobyte is 1000 bytes here and the rest is dropped: 1999 bytes give 1, 999 give 0.
int FileUtils::getFileSizeInKb(const QUrl& fileUrl) const {
    return static_cast<int>(infoOf(fileUrl).size() / 1000);
}

QString FileUtils::fileExtension(const QUrl& fileUrl) const { return infoOf(fileUrl).suffix(); }

// Cuts at the first dot, while fileExtension takes what follows the last one: "a.tar.gz" gives "a"
// here and "gz" there.
QString FileUtils::filenameWithoutExtension(const QUrl& fileUrl) const {
    return infoOf(fileUrl).baseName();
}

QString FileUtils::getFileName(const QUrl& fileUrl) const { return infoOf(fileUrl).fileName(); }

void FileUtils::openFileInFileManager(const QUrl& fileUrl) const {
    Kestrix::Util::ExploreSingleFile(pathOf(fileUrl));
}

void FileUtils::openFilesInFileManager(const QList<QUrl>& fileUrls) const {
    if (fileUrls.isEmpty()) return;
    std::vector<ioPath> files;
    for (const QUrl& url : fileUrls) files.push_back(pathOf(url));
    // The first file's folder stands for the whole selection; front() needs the emptiness check
    // above.
    Kestrix::Util::ExploreFile(files.front().parent(), files);
}

void FileUtils::removeFile(const QUrl& fileUrl) const {
    const QString path = fileUrl.toLocalFile();
    if (!QFile::exists(path)) {
        LOG(ERROR) << "File does not exist " << QStringView(path);
        return;
    }
    if (!QFile::remove(path)) LOG(ERROR) << "Unable to delete file " << QStringView(path);
}

QUrl FileUtils::getDirectoryByFilePath(const QUrl& fileUrl) const {
    const QFileInfo info = infoOf(fileUrl);
    // A missing file has no canonical folder, even when its folder exists.
    if (!info.exists()) return {};
    return QUrl::fromLocalFile(info.canonicalPath());
}

QList<QUrl> GetPrepareFilePathUrls(const QVariant& urls) {
    if (urls.userType() == qMetaTypeId<QList<QUrl>>()) return urls.value<QList<QUrl>>();
    QList<QUrl> result;
    // A lone string, like other values that are not lists, gives an empty result.
    if (!urls.canConvert<QVariantList>() || urls.type() == QVariant::String) return result;
    for (const QVariant& value : urls.toList()) result.append(value.toUrl());
    return result;
}

}  // namespace Kestrix::PDF::Util
