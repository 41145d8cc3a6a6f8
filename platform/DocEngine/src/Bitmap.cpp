/*
 * Makes pixel buffers, over the caller's memory or zero-filled memory of their own, and fills
 * rectangles in them. Both factory functions check the layout first and return null when it is
 * refused; the constructors check nothing, so sizes must be validated before reaching them.
 * Filling then relies on that layout to stay inside the buffer.
 */
#include "Bitmap.h"

#include <algorithm>
#include <limits>

namespace Kestrix::PDF::Pdfium {

namespace {
// Larger bitmaps are refused rather than allocated: 2^28 pixels is 1 GiB at 4 bytes each.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;
}  // namespace

// Zero marks a format that cannot be drawn to, which IsValidLayout turns into a refusal.
int BytesPerPixel(IBitmap::DibFormat format) {
    switch (format) {
        case IBitmap::Gray:
            return 1;
        case IBitmap::Bgr:
            return 3;
        case IBitmap::Bgrx:
        case IBitmap::Bgra:
            return 4;
        default:
            return 0;
    }
}

bool Bitmap::IsValidLayout(int width, int height, DibFormat format, int stride) {
    const int bpp = BytesPerPixel(format);
    if (bpp == 0 || width <= 0 || height <= 0) return false;
    if (std::int64_t(width) * height > kMaxPixels) return false;
    // Padding at the row end is allowed: 100 Bgr pixels need a stride of at least 300, so 304
    // passes. A negative stride fails here.
    return std::int64_t(stride) >= std::int64_t(width) * bpp &&
           std::int64_t(stride) * height <= std::numeric_limits<std::int32_t>::max() * 4LL;
}

Bitmap::Bitmap(int width, int height, DibFormat format, std::uint8_t* bits, int stride)
    : m_width(width), m_height(height), m_format(format), m_stride(stride), m_bits(bits) {}

// Members initialize in declaration order, so m_stride must stay before m_own, and m_own before
// m_bits.
Bitmap::Bitmap(int width, int height, DibFormat format)
    : m_width(width),
      m_height(height),
      m_format(format),
      m_stride(width * BytesPerPixel(format)),
      m_own(std::size_t(m_stride) * std::size_t(height)),
      m_bits(m_own.data()) {}

void Bitmap::FillRect(int left, int top, int width, int height, std::uint32_t argb) {
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    // Summed in 64 bits so that a huge width cannot overflow. With left -5 and width 20, columns 0
    // to 14 are filled.
    const int x1 = int(std::min<std::int64_t>(std::int64_t(left) + width, m_width));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(top) + height, m_height));
    if (x0 >= x1 || y0 >= y1) return;

    const std::uint8_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF,
                       b = argb & 0xFF;
    // The weights add up to 256, so white stays 255 and pure red gives 76.
    const std::uint8_t gray = std::uint8_t((r * 77 + g * 150 + b * 29) >> 8);
    const int bpp = BytesPerPixel(m_format);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = m_bits + std::int64_t(y) * m_stride + std::int64_t(x0) * bpp;
        for (int x = x0; x < x1; ++x, p += bpp) {
            if (m_format == Gray) {
                p[0] = gray;
                continue;
            }
            p[0] = b;
            p[1] = g;
            p[2] = r;
            // Pixels are overwritten, not blended; Bgrx ignores the given alpha.
            if (bpp == 4) p[3] = m_format == Bgrx ? 0xFF : a;
        }
    }
}

std::unique_ptr<IBitmap> CreateBitmap(int width, int height, IBitmap::DibFormat format, void* bits,
                                      int stride) {
    // The pixels are not copied: the caller's memory must outlive the bitmap.
    if (!bits || !Bitmap::IsValidLayout(width, height, format, stride)) return nullptr;
    return std::make_unique<Bitmap>(width, height, format, static_cast<std::uint8_t*>(bits),
                                    stride);
}

std::unique_ptr<IBitmap> CreateOwningBitmap(int width, int height, IBitmap::DibFormat format) {
    if (!Bitmap::IsValidLayout(width, height, format, width * BytesPerPixel(format)))
        return nullptr;
    return std::make_unique<Bitmap>(width, height, format);
}

}  // namespace Kestrix::PDF::Pdfium
