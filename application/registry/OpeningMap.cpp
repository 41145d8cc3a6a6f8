/*
 * Reads URL lists from opening maps and strips passwords from them.
 */
#include "OpeningMap.h"

namespace Kestrix::PDF::OpeningMap {

QList<QUrl> UrlList(const QVariant& urls) {
    if (urls.userType() == qMetaTypeId<QList<QUrl>>()) return urls.value<QList<QUrl>>();
    QList<QUrl> list;
    for (const QVariant& url : urls.toList()) list << url.toUrl();
    return list;
}

QVariantMap WithoutPassword(QVariantMap map) {
    // Taken from a by-value copy, so the caller's map keeps its password; a missing or empty one
    // counts as not given.
    const QVariant password = map.take(kPassword);
    map.insert(kPasswordGiven, !password.toString().isEmpty());
    return map;
}

}  // namespace Kestrix::PDF::OpeningMap
