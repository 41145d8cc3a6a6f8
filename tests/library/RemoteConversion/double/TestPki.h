#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace Kestrix::Testing {

// A throw-away certificate authority, a server certificate it signed for
// 127.0.0.1, and a self-signed "rogue" certificate for the same address,
// made with openssl in a private temporary folder.
class TestPki {
public:
    TestPki();

    bool IsValid() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }

    QString CaPath() const;
    QList<QSslCertificate> CaCertificates() const;
    QSslCertificate ServerCertificate() const;
    QSslKey ServerKey() const;
    QSslCertificate RogueCertificate() const;
    QSslKey RogueKey() const;

    // One set per test program: generating keys is the slow part.
    static TestPki const& Shared();

private:
    bool Generate();
    bool Openssl(QStringList const& arguments);
    QString File(QString const& name) const;

    QTemporaryDir m_dir;
    QString m_error;
};

}  // namespace Kestrix::Testing
