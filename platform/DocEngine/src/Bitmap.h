#pragma once

#include <cstdint>
#include <vector>

#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Pdfium {

// Pixels either in memory of the caller or in memory of its own.
class Bitmap : public IBitmap {
public:
    Bitmap(int width, int height, DibFormat format, std::uint8_t* bits, int stride);
    Bitmap(int width, int height, DibFormat format);  // owns zero-filled memory

    DibFormat GetFormat() const override { return m_format; }
    Size GetSize() const override { return {double(m_width), double(m_height)}; }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int GetStride() const override { return m_stride; }
    std::uint8_t* GetBuffer() override { return m_bits; }
    const std::uint8_t* GetBuffer() const override { return m_bits; }
    void FillRect(int left, int top, int width, int height, std::uint32_t argb) override;

    // Whether a bitmap of these dimensions fits the engine's limits.
    static bool IsValidLayout(int width, int height, DibFormat format, int stride);

private:
    int m_width;
    int m_height;
    DibFormat m_format;
    int m_stride;
    std::vector<std::uint8_t> m_own;
    std::uint8_t* m_bits;
};

}  // namespace Kestrix::PDF::Pdfium
