#include "kestrix/WholeFileSettings.h"

#include <glog/logging.h>

#include <QEvent>
#include <QFile>
#include <QSaveFile>

namespace Kestrix::App {

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt writes every key on a line of its own, each section under a "[name]" line, and ends the
// file with a line break: a file cut anywhere lacks a line or that break.
bool HoldsEveryKey(const QByteArray& written, int keys) {
    if (keys == 0) return true;
    if (!written.endsWith('\n')) return false;
    int lines = 0;
    for (const QByteArray& line : written.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('[')) ++lines;
    return lines == keys;
}

bool WriteBack(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) return QFile::remove(path) || !QFile::exists(path);
    QSaveFile file(path);
    // The flush is checked here: the commit would overlook it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.commit();
}

}  // namespace

void WholeFileSettings::SyncWhole() {
    const QString path = fileName();
    const QByteArray before = Contents(path);
    sync();
    // Even a write Qt reports as failed may have replaced the file.
    const QByteArray after = Contents(path);
    if (format() != QSettings::IniFormat || after == before ||
        HoldsEveryKey(after, allKeys().size()))
        return;
    LOG(ERROR) << "Settings " << path.toStdString()
               << " came out cut short (is the disk full?); the file keeps what it held";
    if (!WriteBack(path, before))
        LOG(ERROR) << "Settings " << path.toStdString() << " could not be put back";
}

bool WholeFileSettings::event(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest) return QSettings::event(event);
    SyncWhole();
    return true;
}

}  // namespace Kestrix::App
