#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace Kestrix::PDF::OpeningMap {

// Keys of the map with which the user interface asks for openings.
inline const QString kUrl = QStringLiteral("url");
inline const QString kUrls = QStringLiteral("urls");
inline const QString kPassword = QStringLiteral("password");
inline const QString kMethod = QStringLiteral("method");
inline const QString kDocumentId = QStringLiteral("documentId");
inline const QString kOpenedTabs = QStringLiteral("openedTabs");
// Set in place of the password on every map that leaves the registry for usage statistics.
inline const QString kPasswordGiven = QStringLiteral("passwordGiven");

// The URLs under "urls": a value holding a list of URLs as it is, otherwise each element of
// its list converted to a URL, in order.
QList<QUrl> UrlList(const QVariant& urls);

// The map as usage statistics may see it: the password itself never leaves the registry,
// only whether one was given.
QVariantMap WithoutPassword(QVariantMap map);

}  // namespace Kestrix::PDF::OpeningMap
