/*
 * Runs installed command-line tools as child processes and turns their exit codes and standard
 * output into plain values. PageTexts, QpdfAccepts and TestSigner go through RunTool, so a tool
 * that cannot start, hangs or crashes shows as exit code -1, not as an exception. The TestSigner
 * constructor builds the certificate database that Sign and Verdicts later hand to pdfsig, so
 * ready() must be true before either is of use.
 */
#include "Tools.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace Folvex::Test {

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    // waitForFinished is false both when the program could not start and when it runs past 120000
    // ms, two minutes. The default result then has exit code -1 and no output, and a process still
    // running is killed as QProcess is destroyed.
    if (!process.waitForFinished(120000)) return {};
    // After a crash exitCode() means nothing, so -1 replaces it; what the tool had printed until
    // then is still returned.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

std::vector<std::string> PageTexts(const std::string& pdfPath) {
    const ToolResult count = RunTool("qpdf", {"--show-npages", pdfPath});
    std::vector<std::string> texts;
    // Leaving here keeps std::stoi from throwing on output that is not a number. qpdf's code 3,
    // success with warnings, also gives an empty list.
    if (count.exitCode != 0) return texts;
    const int pages = std::stoi(count.output);
    // mutool numbers pages from 1, and a page adds an entry whatever its run returned, so texts[0]
    // belongs to page 1.
    for (int page = 1; page <= pages; ++page) {
        const ToolResult text = RunTool(
            "mutool", {"draw", "-q", "-F", "txt", "-o", "-", pdfPath, std::to_string(page)});
        texts.push_back(QString::fromStdString(text.output).trimmed().toStdString());
    }
    return texts;
}

bool QpdfAccepts(const std::string& pdfPath) {
    return RunTool("qpdf", {"--check", pdfPath}).exitCode == 0;
}

TestSigner::TestSigner(const std::string& folder) : m_database("sql:" + folder + "/nss") {
    const std::string key = folder + "/key.pem";
    const std::string certificate = folder + "/certificate.pem";
    const std::string identity = folder + "/identity.p12";
    // The && chain stops at the first failure, and its order matters: certutil needs the folder,
    // the export needs the key and certificate, and pk12util needs both the bundle and the
    // database. The PKCS#12 detour is there because NSS imports a private key from such a bundle,
    // not from PEM.
    m_ready = QDir().mkpath(QString::fromStdString(folder + "/nss")) &&
              RunTool("certutil", {"-N", "-d", m_database, "--empty-password"}).exitCode == 0 &&
              RunTool("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                  "-out", certificate, "-days", "2", "-subj", "/CN=Folvex Test"})
                      .exitCode == 0 &&
              RunTool("openssl", {"pkcs12", "-export", "-inkey", key, "-in", certificate, "-out",
                                  identity, "-passout", "pass:", "-name", "signer"})
                      .exitCode == 0 &&
              RunTool("pk12util", {"-i", identity, "-d", m_database, "-W", ""}).exitCode == 0;
}

bool TestSigner::Sign(const std::string& input, const std::string& output,
                      const std::string& password) const {
    // The nickname must equal the -name given to the pkcs12 export in the constructor, or pdfsig
    // finds no certificate.
    return RunTool("pdfsig", {"-upw", password, "-nssdir", m_database, "-add-signature", "-nick",
                              "signer", input, output})
               .exitCode == 0;
}

std::vector<std::string> TestSigner::Verdicts(const std::string& pdfPath,
                                              const std::string& password) const {
    const QString report = QString::fromStdString(
        RunTool("pdfsig", {"-upw", password, "-nssdir", m_database, pdfPath}).output);
    std::vector<std::string> verdicts;
    const QString label = "Signature Validation: ";
    for (const QString& line : report.split('\n')) {
        // The label may be indented or follow a dash: "  - Signature Validation: Signature is
        // Valid." gives "Signature is Valid.". A report without the label gives an empty list.
        const int at = line.indexOf(label);
        if (at >= 0) verdicts.push_back(line.mid(at + label.size()).trimmed().toStdString());
    }
    return verdicts;
}

}  // namespace Folvex::Test
