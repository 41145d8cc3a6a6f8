/*
 * Builds and compares the text keys, local file paths, under which documents are registered. An
 * image gets a key in the default folder, numbered while the callback finds it taken.
 */
#include "DocumentKeys.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Kestrix::PDF {

namespace {
const QString kProductDisplayName = QStringLiteral("Kestrix Folvex");
}

QString DefaultDocumentsFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + '/' +
           kProductDisplayName + '/';
}

std::string ImageDocumentKey(const QString& imageLocalPath,
                             const std::function<bool(const std::string&)>& taken) {
    // Only the last suffix goes: "plan.v2.jpg" gives "plan.v2.pdf".
    const QString name =
        DefaultDocumentsFolderPath() + QFileInfo(imageLocalPath).completeBaseName();
    std::string key = (name + QStringLiteral(".pdf")).toStdString();
    for (int copy = 2; taken && taken(key); ++copy)
        key = (name + ' ' + QString::number(copy) + QStringLiteral(".pdf")).toStdString();
    return key;
}

bool SameDocumentKey(const std::string& left, const std::string& right) {
    if (left == right) return true;
    // The canonical path is empty for a file that does not exist, so two missing files match only
    // as equal text.
    const QString leftFile = QFileInfo(QString::fromStdString(left)).canonicalFilePath();
    return !leftFile.isEmpty() &&
           leftFile == QFileInfo(QString::fromStdString(right)).canonicalFilePath();
}

QString PublishedModelName(const std::string& key) {
    return QStringLiteral("pagesModel_%1").arg(QString::fromStdString(key));
}

}  // namespace Kestrix::PDF
