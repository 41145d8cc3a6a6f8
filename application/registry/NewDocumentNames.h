#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

namespace Kestrix::PDF {

using KeyTaken = std::function<bool(const QString& key)>;

// "<folder><label> <number>.pdf" for the first number from `from` on whose key is not taken.
// The number is returned through `number`.
QString FreeNewFileKey(const QString& folder, const QString& label, std::uint64_t from,
                       const KeyTaken& taken, std::uint64_t& number);

// The folder, ending in "/", that receives a merged document: the folder of the first listed
// file that is not the temporary copy, or the folder of `destMergePath` when that is a local
// file URL.
QString MergeFolder(const QList<QUrl>& files, const QString& tempDocPath,
                    const QString& destMergePath);

// "<folder><name>.pdf" for the merged document, where name is the first file's name up to its
// last "." followed by `mark`; when that key is taken, " 2", " 3"... are added to the name.
QString FreeMergedKey(const QString& folder, const QUrl& firstFile, const QString& mark,
                      const KeyTaken& taken);

}  // namespace Kestrix::PDF
