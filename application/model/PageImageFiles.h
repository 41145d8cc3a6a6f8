#pragma once

#include <documenthub/EngineTypes.h>

#include <QSize>
#include <QString>
#include <QUrl>

namespace Kestrix::PDF {

// The file that page `pageIndex` is written to when pages are saved as images to `target`:
// "<folder>/<name>_page_<index + 1>.<suffix>". Name and suffix split at the last dot, so a
// dotted name such as "my.scan.png" keeps its image format.
QString PageImageFilePath(const QUrl& target, int pageIndex);

// Pixel size of a page image at 150 dots per inch.
QSize PageImagePixelSize(const Size& points);

}  // namespace Kestrix::PDF
