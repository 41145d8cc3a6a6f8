/*
 * Checks the conversions between QImage and IBitmap in both directions. ConvertToConvinientFormat
 * brings an image to a format that can be wrapped, CreateBitmapFromQImage wraps its pixels without
 * copying them, and CreateImageFromBitmap goes back to an image with pixels of its own. A wrapping
 * bitmap therefore depends on the buffer of its image, which has to outlive it, while an image
 * made from a bitmap does not.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "bitmaputils/BitmapUtils.h"

namespace Kestrix::PDF::Util {
namespace {

using Pdfium::IBitmap;

TEST(BitmapUtilsTest, ConvenientFormatKeepsAlphaOnlyWhereThereIsSome) {
    struct Case {
        const char* name;
        QImage::Format from;
        QImage::Format to;
    };
    const Case cases[] = {
        {"rgb32", QImage::Format_RGB32, QImage::Format_RGB32},
        {"rgb888", QImage::Format_RGB888, QImage::Format_RGB32},
        {"indexed", QImage::Format_Indexed8, QImage::Format_RGB32},
        {"grayscale", QImage::Format_Grayscale8, QImage::Format_Grayscale8},
        {"argb32", QImage::Format_ARGB32, QImage::Format_ARGB32},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32},
        {"rgba8888", QImage::Format_RGBA8888, QImage::Format_ARGB32},
    };
    for (const Case& c : cases) {
        QImage image(3, 2, c.from);
        // Indexed pixels are only places in the colour table, so the index 0 written by fill(0)
        // needs an entry there.
        if (c.from == QImage::Format_Indexed8) image.setColorTable({qRgb(1, 2, 3)});
        image.fill(0);
        EXPECT_EQ(ConvertToConvinientFormat(image).format(), c.to) << c.name;
    }
    EXPECT_TRUE(ConvertToConvinientFormat(QImage()).isNull());
}

TEST(BitmapUtilsTest, BitmapsWrapTheImagePixelsWithTheMatchingFormat) {
    const std::pair<QImage::Format, IBitmap::DibFormat> formats[] = {
        {QImage::Format_RGB32, IBitmap::Bgrx},
        {QImage::Format_ARGB32, IBitmap::Bgra},
        {QImage::Format_Grayscale8, IBitmap::Gray},
        {QImage::Format_RGB888, IBitmap::Bgr},
    };
    for (const auto& [format, dib] : formats) {
        // Five pixels make the row padding visible: an RGB888 row holds 15 bytes but QImage aligns
        // it to 16, so a stride worked out from the width alone would not match.
        QImage image(5, 3, format);
        auto bitmap = CreateBitmapFromQImage(image);
        ASSERT_NE(bitmap, nullptr) << format;
        EXPECT_EQ(bitmap->GetFormat(), dib);
        EXPECT_EQ(bitmap->GetWidth(), 5);
        EXPECT_EQ(bitmap->GetHeight(), 3);
        EXPECT_EQ(bitmap->GetStride(), image.bytesPerLine());
        EXPECT_EQ(bitmap->GetBuffer(), image.constBits()) << "no copy";
    }
    // Premultiplied colours have no bitmap format here and are refused with a null pointer, as is
    // a null image; the first has to go through ConvertToConvinientFormat.
    QImage premultiplied(2, 2, QImage::Format_ARGB32_Premultiplied);
    QImage null;
    EXPECT_EQ(CreateBitmapFromQImage(premultiplied), nullptr);
    EXPECT_EQ(CreateBitmapFromQImage(null), nullptr);
}

TEST(BitmapUtilsTest, ImagesFromBitmapsAreDeepCopies) {
    QImage source(4, 3, QImage::Format_ARGB32);
    source.fill(QColor(10, 20, 30, 128));
    source.setPixelColor(3, 2, QColor(200, 100, 50, 255));
    auto bitmap = CreateBitmapFromQImage(source);
    ASSERT_NE(bitmap, nullptr);

    const QImage copy = CreateImageFromBitmap(*bitmap);
    EXPECT_EQ(copy, source);
    // Painting over the wrapped buffer would show up in `copy` if the two still shared pixels.
    source.fill(Qt::black);
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(10, 20, 30, 128));
    EXPECT_EQ(copy.pixelColor(3, 2), QColor(200, 100, 50, 255));

    auto gray = Pdfium::CreateOwningBitmap(3, 3, IBitmap::Gray);
    // From (1, 1) a 5 x 5 area would reach far beyond the 3 x 3 bitmap, so only columns and rows 1
    // and 2 turn white and (0, 0) stays black.
    gray->FillRect(1, 1, 5, 5, 0xFFFFFFFF);  // clipped to the bitmap
    const QImage grayImage = CreateImageFromBitmap(*gray);
    EXPECT_EQ(grayImage.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(grayImage.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(grayImage.pixel(2, 2)), 255);
}

}  // namespace
}  // namespace Kestrix::PDF::Util
