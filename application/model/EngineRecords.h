#pragma once

#include <docengine/IBitmap.h>
#include <docengine/Records.h>

#include <QMatrix>
#include <ostream>

namespace Kestrix::PDF {

TransformMatrix ToTransformMatrix(const QMatrix& matrix);
QMatrix ToQMatrix(const TransformMatrix& matrix);

// Log forms: "TransformMatrix( a, b, c, d, e, f)" and "DibFormat(Bgra)".
struct DibFormatName {
    Pdfium::IBitmap::DibFormat format;
};
std::ostream& operator<<(std::ostream& stream, const TransformMatrix& matrix);
std::ostream& operator<<(std::ostream& stream, DibFormatName format);

}  // namespace Kestrix::PDF
