/*
 * Folds successive edits into one running rotation, scale and offset, and turns each total into
 * its own matrix on request. The three matrices are never multiplied here, so the caller chooses
 * their order.
 */
#include "model/TransformationsCollector.h"

#include <glog/logging.h>

namespace Kestrix::PDF {

// Angles add up without wrapping: 270 and then 180 give 450.
void TransformationsCollector::Rotate(double degrees) {
    m_rotation += degrees;
    VLOG(30) << "Rotate image object by " << m_rotation;
}

// Factors multiply, so 2 and then 0.5 lead back to 1.
void TransformationsCollector::Scale(double sx, double sy) {
    m_horizontalScale *= sx;
    m_verticalScale *= sy;
    VLOG(30) << "Page object resized horizontally by " << m_horizontalScale << " and vertically by "
             << m_verticalScale;
}

void TransformationsCollector::Translate(double dx, double dy) {
    m_horizontalTranslation += dx;
    m_verticalTranslation += dy;
    VLOG(30) << "Page object moved horizontally by " << m_horizontalTranslation
             << " and vertically by " << m_verticalTranslation;
}

QMatrix TransformationsCollector::GetRotateMatrix() const {
    return QMatrix().rotate(m_rotation);
}

QMatrix TransformationsCollector::GetScaleMatrix() const {
    return QMatrix(m_horizontalScale, 0, 0, m_verticalScale, 0, 0);
}

QMatrix TransformationsCollector::GetTranslateMatrix() const {
    return QMatrix(1, 0, 0, 1, m_horizontalTranslation, m_verticalTranslation);
}

}  // namespace Kestrix::PDF
