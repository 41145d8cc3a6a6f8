#include "diskaccess/FSOnIOTypes.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "PrivateTempFolder.h"

namespace Kestrix {
namespace PDF {
namespace {

QString ToQString(const ioPath& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

ioPath FSOnIOTypes::TempDirectory() {
    // Checked on every call: the folder may have been removed since the last one.
    return ioPath(PrivateTempFolder(QDir::tempPath().toStdString()));
}

bool FSOnIOTypes::RemoveDirectory(const ioPath& folder) {
    if (folder.empty()) return false;
    return QDir(ToQString(folder)).removeRecursively();
}

bool FSOnIOTypes::Exists(const ioPath& path) {
    return path.exists();
}

bool FSOnIOTypes::Move(const ioPath& from, const ioPath& to) {
    // QFile::rename refuses an existing target and copies across volumes.
    return QFile::rename(ToQString(from), ToQString(to));
}

bool FSOnIOTypes::CreateDirectory(const ioPath& folder) {
    return !folder.empty() && ::mkdir(folder.c_str(), S_IRWXU) == 0;
}

}  // namespace PDF
}  // namespace Kestrix
