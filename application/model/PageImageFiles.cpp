/*
 * Works out the file names and pixel sizes for pages saved as images.
 */
#include "model/PageImageFiles.h"

#include <QFileInfo>

namespace Kestrix::PDF {

QString PageImageFilePath(const QUrl& target, int pageIndex) {
    const QString folder = target.adjusted(QUrl::RemoveFilename).toLocalFile();
    const QFileInfo name(target.fileName(QUrl::FullyDecoded));
    // File numbers start at 1: index 0 with /tmp/my.scan.png gives /tmp/my.scan_page_1.png.
    QString file = folder + name.completeBaseName() + "_page_" + QString::number(pageIndex + 1);
    if (!name.suffix().isEmpty()) file += "." + name.suffix();
    return file;
}

QSize PageImagePixelSize(const Size& points) {
    constexpr double kDotsPerInch = 150.0;
    constexpr double kPointsPerInch = 72.0;
    // The cast cuts the fraction off: 595 points come to 1239.58, so 1239 pixels.
    return {static_cast<int>(points.width * kDotsPerInch / kPointsPerInch),
            static_cast<int>(points.height * kDotsPerInch / kPointsPerInch)};
}

}  // namespace Kestrix::PDF
