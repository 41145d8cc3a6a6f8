#pragma once

#include <QMatrix>

namespace Kestrix::PDF {

// The user's pending transformation of a page object, accumulated from overlay drags.
// Rotation is in degrees, positive counter-clockwise in page space; moves are in points.
class TransformationsCollector {
public:
    void Rotate(double degrees);
    void Scale(double sx, double sy);
    void Translate(double dx, double dy);

    QMatrix GetRotateMatrix() const;
    QMatrix GetScaleMatrix() const;
    QMatrix GetTranslateMatrix() const;

private:
    double m_horizontalScale = 1.0;
    double m_verticalScale = 1.0;
    double m_horizontalTranslation = 0.0;
    double m_verticalTranslation = 0.0;
    double m_rotation = 0.0;
};

}  // namespace Kestrix::PDF
