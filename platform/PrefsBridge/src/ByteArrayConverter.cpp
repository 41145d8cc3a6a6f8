/*
 * Copies byte values between the store's vector and QByteArray, one overload per direction.
 */
#include "kestrix/ByteArrayConverter.h"

namespace Kestrix::App {

QByteArray ByteArrayConverter<QByteArray>::operator()(const Bytes& bytes) const {
    // The explicit length keeps zero bytes inside the data.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

Bytes ByteArrayConverter<QByteArray>::operator()(const QByteArray& bytes) const {
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace Kestrix::App
