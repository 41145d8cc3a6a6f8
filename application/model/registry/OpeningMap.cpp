/*
 * Replaces the password in an opening's map with a flag; missing or empty gives false.
 */
#include "OpeningMap.h"

namespace Kestrix::PDF::OpeningMap {

QVariantMap WithoutPassword(QVariantMap map) {
    const QVariant password = map.take(kPassword);
    map.insert(kPasswordGiven, !password.toString().isEmpty());
    return map;
}

}  // namespace Kestrix::PDF::OpeningMap
