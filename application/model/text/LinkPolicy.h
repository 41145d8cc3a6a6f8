#pragma once

#include <QUrl>

namespace Kestrix::PDF {

// Web and mail links open at once; a document must not make the desktop launch anything else
// without the user's word.
bool OpensWithoutAsking(const QUrl& url);
// After the user agreed: anything but a script, a local program or a desktop entry may open.
bool MayOpenAfterConfirmation(const QUrl& url);

}  // namespace Kestrix::PDF
