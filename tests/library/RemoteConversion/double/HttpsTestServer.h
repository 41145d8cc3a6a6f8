#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <functional>

namespace Kestrix::Testing {

struct HttpRequest {
    QByteArray method;
    QByteArray target;                             // as sent, still percent-encoded
    QString path;                                  // decoded
    QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, duplicates kept
    QByteArray body;
    int connection = 0;

    QList<QByteArray> HeaderValues(QByteArray const& name) const;
    QByteArray Header(QByteArray const& name) const;
};

// How the server answers one request.
struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0;               // before the status line
    bool never = false;            // hold the request without answering
    bool chunked = false;          // chunked transfer coding instead of Content-Length
    int parts = 1;                 // body written in this many parts ...
    int partDelayMs = 0;           // ... this far apart
    bool closeMidBody = false;     // announce the whole body, send half, close
    std::function<void()> onSent;  // after the last byte (never for held or cut replies)
};

// A minimal HTTP/1.1 server over TLS on 127.0.0.1 for tests. Runs in the
// caller's thread; requests on one connection are answered in order.
class HttpsTestServer : public QTcpServer {
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(HttpRequest const&)>;
    // Called with a request whose head has arrived; true stops reading its body.
    using BodyHold = std::function<bool(HttpRequest const&)>;

    HttpsTestServer(QSslCertificate certificate, QSslKey key);

    bool Listen();
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    void SetBodyHold(BodyHold hold) { m_hold = std::move(hold); }
    int HeldBodies() const { return m_heldBodies; }
    int AbandonedHeldBodies() const { return m_abandonedHeldBodies; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class HttpsTestConnection;

    QSslCertificate m_certificate;
    QSslKey m_key;
    Handler m_handler;
    BodyHold m_hold;
    int m_connections = 0;
    int m_heldBodies = 0;
    int m_abandonedHeldBodies = 0;
};

}  // namespace Kestrix::Testing
