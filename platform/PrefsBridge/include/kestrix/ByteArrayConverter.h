#pragma once

#include <QByteArray>

#include "kestrix/ISettingsManager.h"

namespace Kestrix::App {

// Converts between a store's byte values and a container type.
template <class Container>
struct ByteArrayConverter;

template <>
struct ByteArrayConverter<QByteArray> {
    QByteArray operator()(const Bytes& bytes) const;
    Bytes operator()(const QByteArray& bytes) const;
};

}  // namespace Kestrix::App
