#include "ReplyFailure.h"

namespace Kestrix::PDF::Converter {

AbstractConverter::ErrorType ErrorTypeOf(QNetworkReply::NetworkError code) {
    // A handshake failure is a TLS fault even when no certificate error preceded it.
    if (code == QNetworkReply::SslHandshakeFailedError) {
        return AbstractConverter::SslError;
    }
    if (code >= 1 && code <= 99) {
        return AbstractConverter::NetworkError;
    }
    if (code >= 101 && code <= 199) {
        return AbstractConverter::ProxyError;
    }
    return AbstractConverter::ServiceError;
}

std::optional<AbstractConverter::ErrorType> ReplyFailureOf(QNetworkReply const& reply) {
    if (reply.error() != QNetworkReply::NoError) {
        return ErrorTypeOf(reply.error());
    }
    // Redirects are not followed and count as a service fault like any non-2xx answer.
    int const status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        return AbstractConverter::ServiceError;
    }
    return std::nullopt;
}

}  // namespace Kestrix::PDF::Converter
