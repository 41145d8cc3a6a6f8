#pragma once

#include <kestrix/ioPath.h>

#include <QString>

namespace Kestrix {

// The path of the string's UTF-8 text up to its first NUL character.
template <>
ioPath ioPath::innerFrom<QString>(const QString& text);

}  // namespace Kestrix
