#pragma once

#include <QString>

namespace Folvex::Bench {

// Writes a document set like a manual: a heading and body text in three embedded fonts and a
// photo-like picture on every page. Text needs an application object: a QGuiApplication must
// exist. False when the file cannot be written.
bool WriteManualLikePdf(const QString& path, int pages);

}  // namespace Folvex::Bench
