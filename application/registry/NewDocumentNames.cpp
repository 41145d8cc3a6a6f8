/*
 * Builds file keys for new and merged documents and picks the folder for a merge. Both key
 * builders try candidates against the caller's `taken` test until one is free; nothing is
 * reserved, so the caller must register the key itself.
 */
#include "NewDocumentNames.h"

namespace Kestrix::PDF {

namespace {
const QString kPdfSuffix = QStringLiteral(".pdf");
}

QString FreeNewFileKey(const QString& folder, const QString& label, std::uint64_t from,
                       const KeyTaken& taken, std::uint64_t& number) {
    number = from;
    // Reads `number` by reference, so each increment below changes the next key tried.
    const auto key = [&] { return folder + label + ' ' + QString::number(number) + kPdfSuffix; };
    while (taken(key())) ++number;
    return key();
}

QString MergeFolder(const QList<QUrl>& files, const QString& tempDocPath,
                    const QString& destMergePath) {
    const QUrl destination(destMergePath);
    QUrl source = destination;
    if (!destination.isLocalFile()) {
        // Stays the source when every listed file is the temporary copy; an empty list gives an
        // empty URL.
        source = files.value(0);
        for (const QUrl& file : files) {
            if (file.toString() == tempDocPath) continue;
            source = file;
            break;
        }
    }
    return source.adjusted(QUrl::RemoveFilename).toLocalFile();
}

QString FreeMergedKey(const QString& folder, const QUrl& firstFile, const QString& mark,
                      const KeyTaken& taken) {
    const QString fileName = firstFile.fileName();
    // Only the last dot counts: "a.b.pdf" gives "a.b", and a name without a dot is kept whole.
    const int lastDot = fileName.lastIndexOf('.');
    const QString name = (lastDot < 0 ? fileName : fileName.left(lastDot)) + mark;
    QString key = folder + name + kPdfSuffix;
    for (int copy = 2; taken(key); ++copy)
        key = folder + name + ' ' + QString::number(copy) + kPdfSuffix;
    return key;
}

}  // namespace Kestrix::PDF
