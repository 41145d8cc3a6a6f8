/*
 * Keeps a long name's start and its file type: a 45-character name ending in ".pdf" becomes 30 + 3
 * + 3 = 36 characters, while 40 stay whole.
 */
#include "FileExistsText.h"

#include <QFileInfo>
#include <QUrl>

namespace Kestrix::PDF {

namespace {
constexpr int kLongestShownName = 40;
constexpr int kKeptLeadingCharacters = 30;
}  // namespace

QString ShortFileNameForPrompt(const QString& localPath) {
    const QString name = QUrl::fromLocalFile(localPath).fileName();
    if (name.size() <= kLongestShownName) return name;
    return name.left(kKeptLeadingCharacters) + QStringLiteral("...") +
           QFileInfo(localPath).suffix();
}

}  // namespace Kestrix::PDF
