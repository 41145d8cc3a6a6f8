#pragma once

#include <QString>
#include <QUrl>

namespace Kestrix::App {

// The text as an http or https address with a host; an empty URL for anything else
// (local files, other schemes, malformed text).
QUrl ToWebUrl(const QString& text);

}  // namespace Kestrix::App
