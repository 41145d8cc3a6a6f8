#pragma once

#include <QString>

namespace Folvex::Bench {

// Writes a document set like a manual: a heading and body text in three embedded fonts and a
// photo-like picture on every page. Text needs an application object: a QGuiApplication must
// exist. False when the file cannot be written.
bool WriteManualLikePdf(const QString& path, int pages);

// Writes a document set like a real typeset manual: dense body text in three embedded fonts,
// numbered differently by `seed` so that no two manuals are alike, and a photo-like picture on
// one page in ten. Needs a QGuiApplication as above; false when the file cannot be written.
bool WriteTypesetManualPdf(const QString& path, int pages, int seed);

}  // namespace Folvex::Bench
