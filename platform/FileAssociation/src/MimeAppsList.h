#pragma once

#include <QString>

namespace Kestrix::PDF::DefaultApp {

// The first application of "[Default Applications]" for the type in a mimeapps.list text.
QString DefaultApplicationFor(const QString& mimeAppsList, const QString& mimeType);

// The text with the type's default set to the application alone, everything else kept.
QString WithDefaultApplication(const QString& mimeAppsList, const QString& mimeType,
                               const QString& desktopFile);

}  // namespace Kestrix::PDF::DefaultApp
