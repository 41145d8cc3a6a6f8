#pragma once

#include <cstdint>
#include <memory>

#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// Pixels in rows of `stride` bytes. The byte order of the 32-bit formats is B, G, R, x/A
// (Format_RGB32 / Format_ARGB32 of QImage on little-endian hosts); Bgra is straight alpha.
class IBitmap {
public:
    enum DibFormat : std::int32_t { Unknown = 0, Gray = 1, Bgr = 2, Bgrx = 3, Bgra = 4 };

    virtual ~IBitmap() = default;
    virtual DibFormat GetFormat() const = 0;
    virtual Size GetSize() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetStride() const = 0;
    virtual std::uint8_t* GetBuffer() = 0;
    virtual const std::uint8_t* GetBuffer() const = 0;
    // Fills the rectangle (clipped to the bitmap) with a colour given as 0xAARRGGBB.
    virtual void FillRect(int left, int top, int width, int height, std::uint32_t argb) = 0;
};

int BytesPerPixel(IBitmap::DibFormat format);

// A bitmap over memory that the caller owns and keeps alive for the bitmap's lifetime.
// Null when the size, format, stride or memory cannot describe a bitmap.
std::unique_ptr<IBitmap> CreateBitmap(int width, int height, IBitmap::DibFormat format, void* bits,
                                      int stride);

// A bitmap that owns zero-filled memory; null for an invalid or too large size.
std::unique_ptr<IBitmap> CreateOwningBitmap(int width, int height, IBitmap::DibFormat format);

}  // namespace Kestrix::PDF::Pdfium
