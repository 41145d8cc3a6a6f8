#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>
#include <chrono>

#include "kestrix/remote/CloudServiceConfig.h"

namespace Kestrix::PDF::Converter {

// Builds the requests of the service with the same transport rules for all:
// TLS verified against the configured authorities, no redirects, a time-out.
class ServiceRequests {
public:
    explicit ServiceRequests(CloudServiceConfig const& config);

    QNetworkRequest Plain(QUrl const& url, std::chrono::milliseconds timeout) const;
    QNetworkRequest Plain(QUrl const& url) const;
    QNetworkRequest Json(QUrl const& url, QByteArray const& body) const;
    QNetworkRequest Upload(QUrl const& url, qint64 size) const;

private:
    CloudServiceConfig const& m_config;
};

}  // namespace Kestrix::PDF::Converter
