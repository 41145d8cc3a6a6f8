#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace Kestrix::PDF {

// The copies of open documents handed to the conversion and merge windows. Each copy gets a
// folder of its own that only this user may enter, so that no other program can plant a file
// or link under its name and two documents of the same name never share a copy. Only copies
// made here are ever deleted; whatever is left goes with this object.
class TempCopies {
public:
    // Copies go into folders made under baseFolder.
    explicit TempCopies(QString baseFolder = QDir::tempPath());

    // A path for a new copy named fileName, in a fresh private folder; empty when no folder
    // can be made.
    QString Reserve(const QString& fileName);
    bool Owns(const QString& path) const;
    // Deletes a copy made here together with its folder; false (and nothing deleted) for any
    // other path.
    bool Remove(const QString& path);

private:
    QString m_baseFolder;
    std::map<QString, std::unique_ptr<QTemporaryDir>> m_folders;  // by copy path
};

}  // namespace Kestrix::PDF
