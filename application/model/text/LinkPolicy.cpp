/*
 * Sorts links by scheme and, for local files, by the suffix and the file on disk, into those
 * opened at once, after a question or not at all.
 */
#include "model/text/LinkPolicy.h"

#include <QFileInfo>

namespace Kestrix::PDF {

bool OpensWithoutAsking(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool MayOpenAfterConfirmation(const QUrl& url) {
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty()) return false;
    // Script URLs are document scripts by another road.
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0) return false;
    if (!url.isLocalFile()) return true;
    const QFileInfo file(url.toLocalFile());
    if (file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) return false;
    // A folder passes even with its execute bit set, because isFile is false for it.
    return !(file.isFile() && file.isExecutable());
}

}  // namespace Kestrix::PDF
