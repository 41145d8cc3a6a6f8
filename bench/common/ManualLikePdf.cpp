#include "ManualLikePdf.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace Folvex::Bench {

namespace {

// Smooth colour bands with noise, so the picture compresses like a photograph, not a flat fill.
QImage Picture(int seed) {
    QImage image(480, 320, QImage::Format_RGB32);
    unsigned noise = 2166136261u + static_cast<unsigned>(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>(noise >> 28);
            image.setPixel(x, y, qRgb((x + seed * 40) % 256, (y * 2 + n) % 256, (x + y + n) % 256));
        }
    return image;
}

}  // namespace

bool WriteManualLikePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    const QStringList families{"DejaVu Serif", "DejaVu Sans", "DejaVu Sans Mono"};
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Serif", 18, QFont::Bold));
        painter.drawText(QPointF(60, 40), QString("Chapter %1").arg(page / 10 + 1));
        painter.drawImage(QRectF(60, 420, 475, 316), Picture(page % 8));
        for (int line = 0; line < 30; ++line) {
            painter.setFont(QFont(families[line % families.size()], 10 + line % 3));
            painter.drawText(QPointF(60, 70 + line * 12),
                             QString("Page %1, line %2: the quick brown fox jumps over the lazy "
                                     "dog, 0123456789.")
                                 .arg(page + 1)
                                 .arg(line + 1));
        }
        painter.setFont(QFont("DejaVu Sans", 9));
        painter.drawText(QPointF(290, 800), QString::number(page + 1));
    }
    return painter.end() && QFile::exists(path);
}

}  // namespace Folvex::Bench
