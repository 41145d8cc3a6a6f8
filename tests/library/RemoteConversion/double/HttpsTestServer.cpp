/*
 * Answers HTTP/1.1 requests over TLS, with one connection object per accepted socket. Incoming
 * bytes gather in a buffer until the head and then the body are complete; the request then goes to
 * the server's handler, and timers write the answer it returns. A busy flag covers the time from
 * the handler call to the last byte, so the next request on that connection waits its turn. The
 * handler must be set before a request arrives, as calling an empty std::function throws.
 */
#include "HttpsTestServer.h"

#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace Kestrix::Testing {

namespace {

QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 422:
            return "Unprocessable Entity";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Rounds the part size up, so there can be fewer parts than asked for: 10 bytes in 4 parts give 3,
// 3, 3 and 1, but 5 bytes in 4 parts give 2, 2 and 1. An empty body gives no parts.
QList<QByteArray> SplitBody(QByteArray const& body, int count) {
    QList<QByteArray> parts;
    int const size = std::max(1, (body.size() + count - 1) / std::max(1, count));
    for (int offset = 0; offset < body.size(); offset += size) {
        parts.append(body.mid(offset, size));
    }
    return parts;
}

}  // namespace

// Only the argument needs lowering here, because ParseHead stores the names in lower case.
QList<QByteArray> HttpRequest::HeaderValues(QByteArray const& name) const {
    QList<QByteArray> values;
    for (auto const& [key, value] : headers) {
        if (key == name.toLower()) {
            values.append(value);
        }
    }
    return values;
}

QByteArray HttpRequest::Header(QByteArray const& name) const {
    QList<QByteArray> const values = HeaderValues(name);
    return values.isEmpty() ? QByteArray() : values.first();
}

// One client connection: parses requests, hands them to the server's handler
// and writes the scripted answers.
class HttpsTestConnection : public QObject {
public:
    // The socket is the parent, so deleting it on disconnect also deletes this object and drops
    // its pending timers.
    HttpsTestConnection(HttpsTestServer* server, QSslSocket* socket, int id)
        : QObject(socket), m_server(server), m_socket(socket), m_id(id) {
        connect(socket, &QSslSocket::readyRead, this, &HttpsTestConnection::Read);
        connect(socket, &QSslSocket::disconnected, this, [this] {
            if (m_holding) {
                ++m_server->m_abandonedHeldBodies;
            }
            m_socket->deleteLater();
        });
    }

private:
    void Read() {
        // Bytes that arrive now stay in the socket. During a hold its bounded read buffer fills
        // up, and that is what stalls the client's upload.
        if (m_busy || m_holding) {
            return;
        }
        m_buffer += m_socket->readAll();
        if (!m_headComplete && !ParseHead()) {
            return;
        }
        // Asked before the body is complete, and again at every further read until it is, so the
        // hold can be called several times for one request.
        if (m_server->m_hold && m_server->m_hold(m_request)) {
            m_holding = true;
            ++m_server->m_heldBodies;
            return;
        }
        if (m_buffer.size() < m_bodyLength) {
            return;
        }
        // Bytes beyond the body stay in the buffer as the start of the next request.
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_headComplete = false;
        m_busy = true;
        HttpResponse response = m_badRequest ? HttpResponse{400} : m_server->m_handler(m_request);
        Answer(std::move(response));
    }

    bool ParseHead() {
        int const end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return false;
        }
        QList<QByteArray> lines = m_buffer.left(end).split('\n');
        m_buffer.remove(0, end + 4);
        QList<QByteArray> const requestLine = lines.takeFirst().trimmed().split(' ');
        m_request = HttpRequest{};
        m_request.connection = m_id;
        m_request.method = requestLine.value(0);
        m_request.target = requestLine.value(1);
        m_request.path = QUrl::fromPercentEncoding(m_request.target.split('?').first());
        for (QByteArray const& line : lines) {
            int const colon = line.indexOf(':');
            m_request.headers.append(
                {line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
        }
        // The client never sends chunked bodies; such a request is answered 400.
        m_badRequest = !m_request.Header("transfer-encoding").isEmpty();
        // Without a Content-Length header the conversion yields 0, so a plain GET is complete as
        // soon as its head is.
        m_bodyLength = m_request.Header("content-length").toLongLong();
        m_headComplete = true;
        return true;
    }

    void Answer(HttpResponse response) {
        // The busy flag stays set, so this connection reads and answers nothing more.
        if (response.never) {
            return;
        }
        QTimer::singleShot(response.delayMs, this, [this, response] { WriteHead(response); });
    }

    void WriteHead(HttpResponse const& response) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                          ReasonPhrase(response.status) + "\r\n";
        if (!response.contentType.isEmpty()) {
            head += "Content-Type: " + response.contentType + "\r\n";
        }
        head += response.chunked
                    ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += "\r\n";
        // Content-Length still gives the full size, so with a 10 byte body the client gets 5 and
        // then sees the connection end. Done is not called, so onSent does not run.
        if (response.closeMidBody) {
            m_socket->write(head + response.body.left(response.body.size() / 2));
            m_socket->flush();
            m_socket->disconnectFromHost();
            return;
        }
        WriteParts(response, SplitBody(response.body, response.parts), head);
    }

    // The head goes out with the first part: separate small writes stall on delayed ACKs.
    void WriteParts(HttpResponse const& response, QList<QByteArray> parts, QByteArray head = {}) {
        if (parts.isEmpty()) {
            m_socket->write(head + (response.chunked ? QByteArray("0\r\n\r\n") : QByteArray()));
            Done(response);
            return;
        }
        QByteArray const part = parts.takeFirst();
        // A chunk is its size in hexadecimal, a line break, the data and another line break: 26
        // bytes are announced as "1a".
        m_socket->write(head + (response.chunked
                                    ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n"
                                    : part));
        // A chunked answer goes round once more with an empty list, to send the terminating zero
        // chunk after another partDelayMs.
        if (parts.isEmpty() && !response.chunked) {
            Done(response);
            return;
        }
        QTimer::singleShot(response.partDelayMs, this,
                           [this, response, parts] { WriteParts(response, parts); });
    }

    void Done(HttpResponse const& response) {
        m_socket->flush();
        if (response.onSent) {
            response.onSent();
        }
        m_busy = false;
        // Bytes that came in while busy may not raise readyRead again, so the next read is started
        // here, through the event loop rather than by recursion.
        if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0) {
            QTimer::singleShot(0, this, &HttpsTestConnection::Read);
        }
    }

    HttpsTestServer* m_server;
    QSslSocket* m_socket;
    int m_id;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_bodyLength = 0;
    bool m_headComplete = false;
    bool m_badRequest = false;
    bool m_busy = false;
    // Not reset once set: a held connection stays held until it closes.
    bool m_holding = false;
};

HttpsTestServer::HttpsTestServer(QSslCertificate certificate, QSslKey key)
    : m_certificate(std::move(certificate)), m_key(std::move(key)) {}

bool HttpsTestServer::Listen() {
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    return listen(QHostAddress::LocalHost, 0);
}

void HttpsTestServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Small buffers let a held body back up to the client instead of into memory.
    socket->setReadBufferSize(64 * 1024);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);  // no client certificates
    // Not stored because the socket owns it. Ids start at 1, so a test can tell whether two
    // requests shared a connection.
    new HttpsTestConnection(this, socket, ++m_connections);
    socket->startServerEncryption();
}

}  // namespace Kestrix::Testing
