#pragma once

#include <QString>

#include "kestrix/ioPath.h"

namespace Kestrix::PDF {

// Paths cross between Qt's text and ioPath as UTF-8.
inline ioPath PathFromText(const QString& text) {
    return ioPath(text.toStdString());
}
inline QString TextOfPath(const ioPath& path) {
    return QString::fromStdString(path.string());
}

}  // namespace Kestrix::PDF
