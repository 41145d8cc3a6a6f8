#pragma once

#include <QString>
#include <QUrl>

namespace Kestrix::PDF {

// Web links and plain mail links (only a subject, a body and copies) open at once; a document
// must not make the desktop launch anything else without the user's word.
bool OpensWithoutAsking(const QUrl& url);
// Why a link may not open even after the user agreed (a relative address, a script, a local
// program or desktop entry, a file of another computer); empty when it may.
QString RefusalOf(const QUrl& url);
// What the desktop is handed: a local file by its real path (host "localhost", trailing
// slashes and symbolic links resolved), so the file checked is the file opened; other links
// as they are.
QUrl ResolvedLink(const QUrl& url);

}  // namespace Kestrix::PDF
