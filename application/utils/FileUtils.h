#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>

namespace Kestrix::PDF::Util {

// Questions the QML asks about local files; every URL is read as its local path.
class FileUtils : public QObject {
    Q_OBJECT
public:
    explicit FileUtils(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE int getFileSizeInKb(const QUrl& fileUrl) const;
    Q_INVOKABLE QString fileExtension(const QUrl& fileUrl) const;
    Q_INVOKABLE QString filenameWithoutExtension(const QUrl& fileUrl) const;
    Q_INVOKABLE QString getFileName(const QUrl& fileUrl) const;
    Q_INVOKABLE void openFileInFileManager(const QUrl& fileUrl) const;
    Q_INVOKABLE void openFilesInFileManager(const QList<QUrl>& fileUrls) const;
    Q_INVOKABLE void removeFile(const QUrl& fileUrl) const;
    Q_INVOKABLE QUrl getDirectoryByFilePath(const QUrl& fileUrl) const;
};

// The URL list the QML hands over ("urls"), whether it arrives as URLs or as plain values.
QList<QUrl> GetPrepareFilePathUrls(const QVariant& urls);

}  // namespace Kestrix::PDF::Util
