#pragma once

#include <QNetworkReply>
#include <optional>

#include "kestrix/AbstractConverter.h"

namespace Kestrix::PDF::Converter {

// The failure a finished reply reports by its transport error or HTTP status,
// or nothing when it arrived complete with a 2xx status.
std::optional<AbstractConverter::ErrorType> ReplyFailureOf(QNetworkReply const& reply);

// The converter's error type for a network reply error code.
AbstractConverter::ErrorType ErrorTypeOf(QNetworkReply::NetworkError code);

}  // namespace Kestrix::PDF::Converter
