/*
 * Hands out paths for document copies and keeps a map from each path to the temporary folder
 * holding it. The map decides what may be deleted: Owns and Remove look a path up there.
 */
#include "TempCopies.h"

#include <glog/logging.h>

#include <QDir>

namespace Kestrix::PDF {

TempCopies::TempCopies(QString baseFolder) : m_baseFolder(std::move(baseFolder)) {}

QString TempCopies::Reserve(const QString& fileName) {
    auto folder =
        std::make_unique<QTemporaryDir>(m_baseFolder + QStringLiteral("/folvex-copy-XXXXXX"));
    if (!folder->isValid()) {
        LOG(ERROR) << "Cannot make a folder for a document copy: "
                   << folder->errorString().toStdString();
        return {};
    }
    const QString path = folder->filePath(fileName);
    // Keeping the folder object keeps the folder: QTemporaryDir deletes its directory when
    // destroyed.
    m_folders.emplace(path, std::move(folder));
    return path;
}

bool TempCopies::Owns(const QString& path) const {
    // Cleaning resolves "." and ".." in the text, so another spelling of a reserved path is still
    // found.
    return !path.isEmpty() && m_folders.count(QDir::cleanPath(path)) > 0;
}

bool TempCopies::Remove(const QString& path) {
    const auto copy = m_folders.find(QDir::cleanPath(path));
    if (path.isEmpty() || copy == m_folders.end()) {
        LOG(WARNING) << "Not a copy made by the program, left in place: " << path.toStdString();
        return false;
    }
    m_folders.erase(copy);  // the folder goes with its copy
    return true;
}

}  // namespace Kestrix::PDF
