/*
 * Builds one page-to-view matrix in the constructor and derives the inverse and the two linear
 * parts from it. The order of steps matters: move the page rectangle to the origin, flip y, turn,
 * then multiply by resolution and zoom. The mapping calls merely apply the stored matrices.
 */
#include "view/CoordinatesTransformer.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace Kestrix::PDF {
namespace {

QMatrix translation(double dx, double dy) {
    return QMatrix(1, 0, 0, 1, dx, dy);
}
QMatrix scaling(double sx, double sy) {
    return QMatrix(sx, 0, 0, sy, 0, 0);
}

bool isIdentity(const QMatrix& m) {
    constexpr double tolerance = 1e-12;
    return std::abs(m.m11() - 1) <= tolerance && std::abs(m.m12()) <= tolerance &&
           std::abs(m.m21()) <= tolerance && std::abs(m.m22() - 1) <= tolerance &&
           std::abs(m.dx()) <= tolerance && std::abs(m.dy()) <= tolerance;
}

// The turn of the page and the shift that brings its top-left corner back to the origin.
QMatrix quarterTurns(CoordinatesTransformer::Rotation rotation, double width, double height,
                     QMatrix* shift) {
    // Qt turns about the origin, which leaves the page at negative coordinates. For a 600 x 800
    // page, Rotate90 sends (x, y) to (-y, x), so x runs from -800 to 0 and a shift by the height
    // brings it to 0..800.
    switch (rotation) {
        case Pdfium::IPage::Rotate90:
            *shift = translation(height, 0);
            return QMatrix().rotate(90);
        case Pdfium::IPage::Rotate180:
            *shift = translation(width, height);
            return QMatrix().rotate(180);
        case Pdfium::IPage::Rotate270:
            *shift = translation(0, width);
            return QMatrix().rotate(-90);
        default:
            *shift = QMatrix();
            return QMatrix();
    }
}

}  // namespace

// Matrices use row vectors: A * B applies A first, then B.
CoordinatesTransformer::CoordinatesTransformer(Rotation rotation, const QRectF& pageRect,
                                               double scale, double dotsPerInchMultiplier)
    : m_pageRect(pageRect),
      m_scale(scale),
      m_dotsPerInchMultiplier(dotsPerInchMultiplier),
      m_rotation(rotation) {
    const double width = pageRect.width();
    const double height = pageRect.height();
    // With a rectangle at (10, 20) of 600 x 800, the point (10, 820) becomes (0, 800), flips to
    // (0, -800) and lands on (0, 0), the view's top-left corner.
    m_pdfToGui =
        translation(-pageRect.x(), -pageRect.y()) * scaling(1, -1) * translation(0, height);

    QMatrix shift;
    const QMatrix turn = quarterTurns(rotation, width, height, &shift);
    if (!isIdentity(turn)) m_pdfToGui = m_pdfToGui * (turn * shift);

    // Scaling comes last because the shifts above are in points. A multiplier of 1.5 and a scale
    // of 2 make one point three pixels.
    m_pdfToGui =
        m_pdfToGui * scaling(dotsPerInchMultiplier, dotsPerInchMultiplier) * scaling(scale, scale);
    m_pdfToGuiOffset =
        QMatrix(m_pdfToGui.m11(), m_pdfToGui.m12(), m_pdfToGui.m21(), m_pdfToGui.m22(), 0, 0);
    // A singular matrix (zero scale) inverts to the identity.
    m_guiToPdf = m_pdfToGui.inverted();
    m_guiToPdfOffset = m_pdfToGuiOffset.inverted();
}

QPointF CoordinatesTransformer::PdfToGui(const QPointF& pagePoint) const {
    return m_pdfToGui.map(pagePoint);
}

QPointF CoordinatesTransformer::GuiToPdf(const QPointF& viewPoint) const {
    return m_guiToPdf.map(viewPoint);
}

// The matrices are compared exactly, so the tolerances on rectangle and scale count only where the
// matrices still come out equal.
bool CoordinatesTransformer::operator==(const CoordinatesTransformer& other) const {
    return qFuzzyCompare(m_pageRect.x(), other.m_pageRect.x()) &&
           qFuzzyCompare(m_pageRect.y(), other.m_pageRect.y()) &&
           qFuzzyCompare(m_pageRect.width(), other.m_pageRect.width()) &&
           qFuzzyCompare(m_pageRect.height(), other.m_pageRect.height()) &&
           m_dotsPerInchMultiplier == other.m_dotsPerInchMultiplier &&
           std::abs(m_scale - other.m_scale) < std::numeric_limits<double>::epsilon() &&
           m_rotation == other.m_rotation && m_pdfToGui == other.m_pdfToGui &&
           m_guiToPdf == other.m_guiToPdf && m_pdfToGuiOffset == other.m_pdfToGuiOffset &&
           m_guiToPdfOffset == other.m_guiToPdfOffset;
}

}  // namespace Kestrix::PDF
