/*
 * Decides what may happen to a link found in a document. OpensWithoutAsking and RefusalOf judge
 * the URL, and ResolvedLink yields the URL to hand over. RefusalOf and ResolvedLink both go
 * through LocalPathOf, so the check and the opening see the same path.
 */
#include "model/LinkPolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

namespace Kestrix::PDF {

namespace {

// Free functions have no tr() of their own, so the translation context is named here.
QString Tr(const char* text) {
    return QCoreApplication::translate("LinkPolicy", text);
}

bool IsSchemeOf(const QUrl& url, const char* scheme) {
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

// A mail link that can only fill in a message: any other field (attach=, bcc=, ...) may name
// local files or send copies unseen. A '?' inside the address is a field in disguise.
bool IsPlainMail(const QUrl& url) {
    // A plain '?' would start the query, so one found in the decoded path was written as %3F.
    if (url.path(QUrl::FullyDecoded).contains(QLatin1Char('?'))) return false;
    const QStringList allowed{QStringLiteral("subject"), QStringLiteral("body"),
                              QStringLiteral("cc")};
    // Names are trimmed and lowercased first: "Subject" passes, while "BCC" becomes "bcc" and
    // fails.
    for (const auto& field : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        if (!allowed.contains(field.first.trimmed().toLower())) return false;
    return true;
}

bool IsThisComputer(const QUrl& url) {
    return url.host().isEmpty() ||
           url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QString LocalPathOf(const QUrl& fileUrl) {
    const QString path = QDir::cleanPath(fileUrl.path(QUrl::FullyDecoded));
    // canonicalFilePath() is empty for a file that does not exist; the cleaned path then stands
    // in.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

}  // namespace

bool OpensWithoutAsking(const QUrl& url) {
    if (!url.isValid()) return false;
    return IsSchemeOf(url, "http") || IsSchemeOf(url, "https") ||
           (IsSchemeOf(url, "mailto") && IsPlainMail(url));
}

QString RefusalOf(const QUrl& url) {
    if (!url.isValid() || url.isEmpty()) return Tr("The link is not a valid address.");
    if (url.scheme().isEmpty()) return Tr("The link gives no complete address.");
    // Script URLs are document scripts by another road.
    if (IsSchemeOf(url, "javascript")) return Tr("Scripts in documents are not run.");
    if (!IsSchemeOf(url, "file")) return {};
    if (!IsThisComputer(url)) return Tr("The link leads to a file of another computer.");
    // This must come before LocalPathOf, which would resolve a relative path against the working
    // directory.
    if (QDir::isRelativePath(url.path(QUrl::FullyDecoded)))
        return Tr("The link gives no complete address.");
    const QFileInfo file(LocalPathOf(url));
    // The suffix is that of the link's target, not of the symbolic link. Directories usually carry
    // the execute bit too, hence isFile().
    if (file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0 ||
        (file.isFile() && file.isExecutable()))
        return Tr("The link leads to a program.");
    return {};
}

QUrl ResolvedLink(const QUrl& url) {
    if (!IsSchemeOf(url, "file") || !IsThisComputer(url)) return url;
    return QUrl::fromLocalFile(LocalPathOf(url));
}

}  // namespace Kestrix::PDF
