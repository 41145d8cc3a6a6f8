/*
 * Lets Qt text be written to standard streams such as logs.
 */
#include "LogStream.h"

#include <QByteArray>

std::ostream& operator<<(std::ostream& stream, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    return stream.write(utf8.constData(), utf8.size());
}
