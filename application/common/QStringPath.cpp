#include "QStringPath.h"

#include <QByteArray>

namespace Kestrix {

template <>
ioPath ioPath::innerFrom<QString>(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return ioPath(utf8.constData());  // ends at the first NUL, as a C string does
}

}  // namespace Kestrix
