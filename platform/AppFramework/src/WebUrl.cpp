/*
 * Trims the text and parses it strictly; an address written without a scheme is refused, not
 * completed.
 */
#include "kestrix/WebUrl.h"

namespace Kestrix::App {

QUrl ToWebUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return {};
    return url;
}

}  // namespace Kestrix::App
