#pragma once

#include <QByteArray>
#include <QDataStream>
#include <optional>
#include <string>

namespace Kestrix::App {

// Stored byte values are Qt streams at a fixed version and byte order, so that a newer Qt
// never changes what is written or what older files mean.
constexpr QDataStream::Version PREFS_STREAM_VERSION = QDataStream::Qt_5_12;

void PreparePrefsStream(QDataStream& stream);
void LogUnreadablePrefs(const std::string& what, int size);

// Writes one value.
template <class T>
QByteArray EncodePrefsValue(const T& value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    PreparePrefsStream(stream);
    stream << value;
    return bytes;
}

// Reads one value that must fill `bytes` exactly. Empty bytes give nothing silently; bytes that
// cannot be read completely give nothing and a log line naming `what`.
template <class T>
std::optional<T> DecodePrefsValue(const QByteArray& bytes, const std::string& what) {
    if (bytes.isEmpty()) return std::nullopt;
    QDataStream stream(bytes);
    PreparePrefsStream(stream);
    T value;
    stream >> value;
    if (stream.status() != QDataStream::Ok || !stream.atEnd()) {
        LogUnreadablePrefs(what, bytes.size());
        return std::nullopt;
    }
    return value;
}

}  // namespace Kestrix::App
