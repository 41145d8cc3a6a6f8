/*
 * Moves pictures between QImage and the engine's bitmaps in both directions. An image is first
 * brought to a layout the engine knows, then wrapped without copying; the way back copies the
 * pixels, so the resulting image doesn't depend on the bitmap's lifetime.
 */
#include "bitmaputils/BitmapUtils.h"

#include <cstring>

namespace Kestrix::PDF::Util {

namespace {

using Pdfium::IBitmap;

// ImageFormatOf() is the reverse of this table, so a format added to one belongs in the other too.
IBitmap::DibFormat DibFormatOf(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
            return IBitmap::Bgrx;
        case QImage::Format_ARGB32:
            return IBitmap::Bgra;
        case QImage::Format_Grayscale8:
            return IBitmap::Gray;
        case QImage::Format_RGB888:
            return IBitmap::Bgr;
        default:
            return IBitmap::Unknown;
    }
}

QImage::Format ImageFormatOf(IBitmap::DibFormat format) {
    switch (format) {
        case IBitmap::Bgrx:
            return QImage::Format_RGB32;
        case IBitmap::Bgra:
            return QImage::Format_ARGB32;
        case IBitmap::Gray:
            return QImage::Format_Grayscale8;
        case IBitmap::Bgr:
            return QImage::Format_RGB888;
        default:
            return QImage::Format_Invalid;
    }
}

}  // namespace

// Grey pictures stay grey, so that writing them back stores one channel, not three.
QImage ConvertToConvinientFormat(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_Grayscale8) return image;
    // Premultiplied alpha images also become straight ARGB32 here, and RGB888 becomes RGB32.
    const QImage::Format wanted =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

std::unique_ptr<Pdfium::IBitmap> CreateBitmapFromQImage(QImage& image) {
    const IBitmap::DibFormat format = DibFormatOf(image.format());
    if (image.isNull() || format == IBitmap::Unknown) return nullptr;
    // bits() first gives the image its own pixels if it shares them with a copy, so writes through
    // the bitmap don't reach other images.
    return Pdfium::CreateBitmap(image.width(), image.height(), format, image.bits(),
                                int(image.bytesPerLine()));
}

QImage CreateImageFromBitmap(const Pdfium::IBitmap& bitmap) {
    const QImage::Format format = ImageFormatOf(bitmap.GetFormat());
    if (format == QImage::Format_Invalid || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 ||
        !bitmap.GetBuffer())
        return {};
    QImage image(bitmap.GetWidth(), bitmap.GetHeight(), format);
    // Still null when the pixel memory could not be allocated.
    if (image.isNull()) return image;
    const std::size_t rowBytes =
        std::size_t(bitmap.GetWidth()) * std::size_t(Pdfium::BytesPerPixel(bitmap.GetFormat()));
    // Copied row by row because the two strides may differ: 5 pixels of 3 bytes fill 15 bytes,
    // while a QImage row takes 16. The offset is widened before multiplying, so large bitmaps
    // don't overflow int.
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        std::memcpy(image.scanLine(y), bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride(),
                    rowBytes);
    return image;
}

}  // namespace Kestrix::PDF::Util
