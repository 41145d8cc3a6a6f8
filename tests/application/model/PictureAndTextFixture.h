#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace Kestrix::PDF::Testing {

// One A4 page: a red picture over page space x 100..200, y 642..742, and the text "Lifted"
// on the baseline y = 442.
inline void writePictureAndText(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point));
    QPainter painter(&writer);
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    painter.drawImage(QRectF(100, 100, 100, 100), red);
    painter.setFont(QFont("DejaVu Sans", 20));
    painter.drawText(QPointF(100, 400), "Lifted");
}

}  // namespace Kestrix::PDF::Testing
