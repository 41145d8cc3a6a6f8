/*
 * Builds the service's requests on one base: Plain sets the TLS, redirect and time-out rules, and
 * Json and Upload add their headers to it, so a change to those rules belongs in Plain.
 */
#include "ServiceRequests.h"

#include <QSslConfiguration>

namespace Kestrix::PDF::Converter {

// Only a reference is kept, so the config must outlive this object.
ServiceRequests::ServiceRequests(CloudServiceConfig const& config) : m_config(config) {}

QNetworkRequest ServiceRequests::Plain(QUrl const& url, std::chrono::milliseconds timeout) const {
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (m_config.caCertificates) {
        // Replaces the default authorities instead of adding to them.
        tls.setCaCertificates(*m_config.caCertificates);
    }
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    return request;
}

QNetworkRequest ServiceRequests::Plain(QUrl const& url) const {
    return Plain(url, m_config.transferTimeout);
}

QNetworkRequest ServiceRequests::Json(QUrl const& url, QByteArray const& body) const {
    QNetworkRequest request = Plain(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    return request;
}

QNetworkRequest ServiceRequests::Upload(QUrl const& url, qint64 size) const {
    QNetworkRequest request = Plain(url);
    // The size must match what the device will deliver, because the length is announced before the
    // data is read.
    request.setRawHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(size));
    return request;
}

}  // namespace Kestrix::PDF::Converter
