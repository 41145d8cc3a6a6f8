#pragma once

#include <cstdint>

namespace Kestrix::PDF::Pdfium {

// Page space: PDF points, y growing upwards. `top` is never below `bottom`.
struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool IsEmpty() const { return right <= left || top <= bottom; }
    bool Contains(double x, double y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
};

struct Size {
    double width = 0;
    double height = 0;
};

// An affine matrix in QMatrix order (m11, m12, m21, m22, dx, dy), mapping an object's own space
// to page space.
struct TransformMatrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;
};

// One symbol of a page's text, in page space. `index` equals the symbol's position in its text
// object. Line ends are real symbols (13 then 10) whose box is empty at the end of the line.
struct SymbolDesc {
    std::int32_t index = 0;
    std::uint32_t charCode = 0;
    double originX = 0;
    double originY = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A match of ITextObject::Find: symbol index of its first character and its length in symbols.
struct SearchResultInfo {
    std::int32_t firstChar = 0;
    std::int32_t count = 0;
};

// Where an in-document link leads: page index, point in that page's space, zoom (0 when the
// destination keeps the current zoom).
struct LinkDestination {
    std::int32_t page = -1;
    double x = 0;
    double y = 0;
    float zoom = 0;
};

struct RGBAColor {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 255;
};

}  // namespace Kestrix::PDF::Pdfium

namespace Kestrix::PDF {
// The document model names these records without the engine's namespace.
using Pdfium::SymbolDesc;
using Pdfium::TransformMatrix;
}  // namespace Kestrix::PDF
