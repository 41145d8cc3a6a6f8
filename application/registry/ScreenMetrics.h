#pragma once

class QWidget;

namespace Kestrix::PDF {

// Device pixels per logical pixel for page images: the visible (focus) window's ratio when there
// is one, else the first screen's, else 1.0.
double CurrentScreenScale();

// Logical pixels per PDF point: the logical DPI of the first screen that wholly holds the main
// window (or of the first screen) divided by 72; 4/3 when there is no screen at all.
double CurrentDotsPerInchMultiplier(const QWidget* mainWindow);

}  // namespace Kestrix::PDF
