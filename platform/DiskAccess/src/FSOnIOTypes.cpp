#include "diskaccess/FSOnIOTypes.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "PrivateTempFolder.h"
#include "diskaccess/PathText.h"

namespace Kestrix {
namespace PDF {
ioPath FSOnIOTypes::TempDirectory() {
    // Checked on every call: the folder may have been removed since the last one.
    return ioPath(PrivateTempFolder(QDir::tempPath().toStdString()));
}

bool FSOnIOTypes::RemoveDirectory(const ioPath& folder) {
    if (folder.empty()) return false;
    return QDir(TextOfPath(folder)).removeRecursively();
}

bool FSOnIOTypes::Exists(const ioPath& path) {
    return path.exists();
}

bool FSOnIOTypes::Move(const ioPath& from, const ioPath& to) {
    // QFile::rename refuses an existing target and copies across volumes.
    return QFile::rename(TextOfPath(from), TextOfPath(to));
}

bool FSOnIOTypes::CreateDirectory(const ioPath& folder) {
    return !folder.empty() && ::mkdir(folder.c_str(), S_IRWXU) == 0;
}

}  // namespace PDF
}  // namespace Kestrix
