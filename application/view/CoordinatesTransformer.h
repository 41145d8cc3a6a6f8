#pragma once

#include <docengine/IPage.h>

#include <QMatrix>
#include <QPointF>
#include <QRectF>

namespace Kestrix::PDF {

// Ties page space (points, y up, origin at the page rectangle's lower-left corner) to the view
// space of a page item (pixels, y down, origin at the top-left corner), for a page turned by
// `rotation` quarter turns clockwise and shown at `scale` with `dotsPerInchMultiplier` view
// pixels per point at 100 %.
class CoordinatesTransformer {
public:
    using Rotation = Pdfium::IPage::Rotation;

    CoordinatesTransformer(Rotation rotation, const QRectF& pageRect, double scale,
                           double dotsPerInchMultiplier);

    QPointF PdfToGui(const QPointF& pagePoint) const;
    QPointF GuiToPdf(const QPointF& viewPoint) const;

    const QMatrix& getPdfToGuiMatrix() const { return m_pdfToGui; }
    const QMatrix& getGuiToPdfMatrix() const { return m_guiToPdf; }
    // Linear parts only: map displacements (a mouse drag) rather than points.
    const QMatrix& getPdfToGuiOffsetMatrix() const { return m_pdfToGuiOffset; }
    const QMatrix& getGuiToPdfOffsetMatrix() const { return m_guiToPdfOffset; }

    double GetScale() const { return m_scale; }
    double GetDotsPerInchMultiplier() const { return m_dotsPerInchMultiplier; }

    bool operator==(const CoordinatesTransformer& other) const;
    bool operator!=(const CoordinatesTransformer& other) const { return !(*this == other); }

private:
    QRectF m_pageRect;
    double m_scale;
    double m_dotsPerInchMultiplier;
    Rotation m_rotation;
    QMatrix m_pdfToGui;
    QMatrix m_guiToPdf;
    QMatrix m_pdfToGuiOffset;
    QMatrix m_guiToPdfOffset;
};

}  // namespace Kestrix::PDF
