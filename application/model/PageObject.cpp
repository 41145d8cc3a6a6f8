#include "model/PageObject.h"

#include <docengine/IDocument.h>

#include <QPointF>
#include <cmath>

namespace Kestrix::PDF {
namespace {

QMatrix translation(double dx, double dy) {
    return QMatrix(1, 0, 0, 1, dx, dy);
}

// The point of the object's unit square kept fixed while scaling: it runs once around the
// square's edges as the object turns, and is the lower-left corner of the turned box at each
// quarter turn.
QPointF scaleAnchor(double angle) {
    constexpr double half = M_PI / 2;
    if (-half < angle && angle < 0) return {-2 * angle / M_PI, 0};
    if (-M_PI <= angle && angle <= -half) return {1, -2 * angle / M_PI - 1};
    if (0 < angle && angle < half) return {0, 2 * angle / M_PI};
    if (half <= angle && angle <= M_PI) return {2 * angle / M_PI - 1, 1};
    return {0, 0};
}

}  // namespace

PageObject::PageObject(QMatrix base, State initialState)
    : m_base(std::move(base)), m_history{initialState} {}

void PageObject::SetTransform(const QMatrix& base) {
    m_base = base;
    m_transformations = TransformationsCollector();
}

// Matrices use row vectors: A * B applies A first. Rotation turns the object about its centre,
// scaling keeps the anchor fixed, the translation comes last.
QMatrix PageObject::GetTransform() const {
    const QPointF centre = m_base.map(QPointF(0.5, 0.5));
    const QMatrix rotated = m_base * translation(-centre.x(), -centre.y()) *
                            m_transformations.GetRotateMatrix() *
                            translation(centre.x(), centre.y());
    const QPointF anchor = rotated.map(scaleAnchor(std::atan2(rotated.m12(), rotated.m11())));
    return rotated * translation(-anchor.x(), -anchor.y()) * m_transformations.GetScaleMatrix() *
           translation(anchor.x(), anchor.y()) * m_transformations.GetTranslateMatrix();
}

bool PageObject::WriteNow(const std::shared_ptr<Pdfium::IDocument>& document, unsigned pageIndex) {
    const WriteStep step = PrepareWrite();
    if (!step) {
        try {
            return document && document->GetPage(pageIndex);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!step(document, pageIndex)) return false;
    FinishWrite();
    return true;
}

}  // namespace Kestrix::PDF
