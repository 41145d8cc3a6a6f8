/*
 * Draws manual-like pages through Qt's PDF writer; both public functions share one page loop and
 * differ in their layout numbers. A page gets a heading, body lines, a picture where the layout
 * asks for one, and a page number.
 */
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
            // The top four bits give noise from 0 to 15; the low bits of such a generator repeat
            // after short periods.
            const int n = static_cast<int>(noise >> 28);
            image.setPixel(x, y, qRgb((x + seed * 40) % 256, (y * 2 + n) % 256, (x + y + n) % 256));
        }
    return image;
}

// Both callers fill this by position, so the order of the fields matters.
struct Layout {
    int lines;         // body lines on a page with a picture; twice as many on one without
    int pointSize;     // of the smallest body text
    int pictureEvery;  // pages per picture
    int pictureTop;
    int seed;  // tells manuals apart
};

bool WritePages(const QString& path, int pages, const Layout& layout) {
    QPdfWriter writer(path);
    // At 72 dots per inch one unit is one point, so coordinates and font sizes share a scale.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    const QStringList families{"DejaVu Serif", "DejaVu Sans", "DejaVu Sans Mono"};
    // With 30 lines the step is 12: the last line above a picture sits at 70 + 29 * 12 = 418, just
    // over the picture at 420. A page without one has 60 lines and ends at 778, above the page
    // number at 800.
    const double lineHeight = 360.0 / layout.lines;
    for (int page = 0; page < pages; ++page) {
        // The writer already starts on a first page, so a new one is needed only between pages.
        if (page > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Serif", 18, QFont::Bold));
        painter.drawText(QPointF(60, 40),
                         QString("Chapter %1").arg(layout.seed * 1000 + page / 10 + 1));
        const bool picture = page % layout.pictureEvery == 0;
        const int lines = picture ? layout.lines : layout.lines * 2;
        for (int line = 0; line < lines; ++line) {
            // Family and size both cycle every three lines: from 10 points, serif is 10, sans 11
            // and mono 12.
            painter.setFont(QFont(families[line % families.size()], layout.pointSize + line % 3));
            painter.drawText(
                QPointF(60, 70 + line * lineHeight),
                QString("Page %1, line %2 of manual %3: the quick brown fox jumps over "
                        "the lazy dog, 0123456789.")
                    .arg(page + 1)
                    .arg(line + 1)
                    .arg(layout.seed));
        }
        if (picture)
            painter.drawImage(QRectF(60, layout.pictureTop, 475, 316),
                              Picture(page % 8 + layout.seed));
        painter.setFont(QFont("DejaVu Sans", 9));
        painter.drawText(QPointF(290, 800), QString::number(page + 1));
    }
    // Ending the painter completes the document, so it must come before the check for the file.
    return painter.end() && QFile::exists(path);
}

}  // namespace

bool WriteManualLikePdf(const QString& path, int pages) {
    return WritePages(path, pages, {30, 10, 1, 420, 0});
}

bool WriteTypesetManualPdf(const QString& path, int pages, int seed) {
    return WritePages(path, pages, {45, 8, 10, 440, seed});
}

}  // namespace Folvex::Bench
