/*
 * Creates the certificates for the TLS tests by running the openssl command line tool in a
 * temporary folder. The constructor generates all files at once, and the accessors read them back
 * from there on each call. A failed step leaves its reason in m_error and ends the generation, so
 * check for an error before using the accessors.
 */
#include "TestPki.h"

#include <QFile>
#include <QProcess>

namespace Kestrix::Testing {

namespace {

// With -nodes the private keys are written unencrypted, so ReadKey needs no passphrase. It reads
// them as QSsl::Ec, so the key type must change in both places.
const QStringList kEcKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};

QSslKey ReadKey(QString const& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QSslKey(&file, QSsl::Ec, QSsl::Pem);
}

QSslCertificate ReadCertificate(QString const& path) {
    QList<QSslCertificate> const certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

}  // namespace

TestPki::TestPki() {
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    Generate();
}

// Generated on the first call and then reused, so the openssl runs are paid for once per process.
TestPki const& TestPki::Shared() {
    static TestPki const pki;
    return pki;
}

QString TestPki::File(QString const& name) const {
    return m_dir.filePath(name);
}

bool TestPki::Openssl(QStringList const& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("openssl", arguments);
    // waitForFinished also returns false when openssl could not be started, for example because it
    // is not on the PATH.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error =
            "openssl " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool TestPki::Generate() {
    QFile extensions(File("srv.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) {
        m_error = "cannot write srv.ext";
        return false;
    }
    // Clients connect by address, so the certificate needs an IP entry; a DNS name alone would not
    // match 127.0.0.1.
    extensions.write(
        "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
        "extendedKeyUsage=serverAuth\n"
        "basicConstraints=CA:FALSE\n");
    extensions.close();

    // The order matters: signing srv.csr needs the CA's key and certificate, and the chain stops
    // at the first failure so that m_error names that command. The rogue certificate carries the
    // same address and name as the server's but is self-signed.
    return Openssl(QStringList{"req", "-x509"} + kEcKey +
                   QStringList{"-keyout", File("ca.key"), "-out", File("ca.pem"), "-days", "30",
                               "-subj", "/CN=Folvex Test CA", "-addext",
                               "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"}) &&
           Openssl(QStringList{"req"} + kEcKey +
                   QStringList{"-keyout", File("srv.key"), "-out", File("srv.csr"), "-subj",
                               "/CN=127.0.0.1"}) &&
           Openssl({"x509", "-req", "-in", File("srv.csr"), "-CA", File("ca.pem"), "-CAkey",
                    File("ca.key"), "-CAcreateserial", "-out", File("srv.pem"), "-days", "30",
                    "-extfile", File("srv.ext")}) &&
           Openssl(QStringList{"req", "-x509"} + kEcKey +
                   QStringList{"-keyout", File("rogue.key"), "-out", File("rogue.pem"), "-days",
                               "30", "-subj", "/CN=127.0.0.1", "-addext",
                               "subjectAltName=IP:127.0.0.1,DNS:localhost"});
}

QString TestPki::CaPath() const {
    return File("ca.pem");
}

QList<QSslCertificate> TestPki::CaCertificates() const {
    return QSslCertificate::fromPath(CaPath(), QSsl::Pem);
}

QSslCertificate TestPki::ServerCertificate() const {
    return ReadCertificate(File("srv.pem"));
}

QSslKey TestPki::ServerKey() const {
    return ReadKey(File("srv.key"));
}

// Matches the host name but does not chain to ca.pem, so a client that trusts just that CA has to
// refuse it.
QSslCertificate TestPki::RogueCertificate() const {
    return ReadCertificate(File("rogue.pem"));
}

QSslKey TestPki::RogueKey() const {
    return ReadKey(File("rogue.key"));
}

}  // namespace Kestrix::Testing
