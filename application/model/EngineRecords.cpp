/*
 * Converts between the engine's plain matrix record and Qt's matrix, and prints that record and
 * bitmap formats for the log. Both conversions pass the six coefficients by position, a to f
 * standing for m11, m12, m21, m22, dx and dy.
 */
#include "model/EngineRecords.h"

namespace Kestrix::PDF {

TransformMatrix ToTransformMatrix(const QMatrix& m) {
    return {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
}

QMatrix ToQMatrix(const TransformMatrix& m) {
    return QMatrix(m.a, m.b, m.c, m.d, m.e, m.f);
}

std::ostream& operator<<(std::ostream& stream, const TransformMatrix& m) {
    return stream << "TransformMatrix( " << m.a << ", " << m.b << ", " << m.c << ", " << m.d << ", "
                  << m.e << ", " << m.f << ")";
}

// A format without a case here is printed as DibFormat(Unknown).
std::ostream& operator<<(std::ostream& stream, DibFormatName name) {
    const char* text = "Unknown";
    switch (name.format) {
        case Pdfium::IBitmap::Gray:
            text = "Gray";
            break;
        case Pdfium::IBitmap::Bgr:
            text = "Bgr";
            break;
        case Pdfium::IBitmap::Bgrx:
            text = "Bgrx";
            break;
        case Pdfium::IBitmap::Bgra:
            text = "Bgra";
            break;
        default:
            break;
    }
    return stream << "DibFormat(" << text << ")";
}

}  // namespace Kestrix::PDF
