#pragma once

#include <docengine/Records.h>

#include <QSize>

namespace Kestrix::PDF {

// The three values every view size is computed from.
struct ScaleValues {
    double contentScale = 1.0;               // zoom percent / 100
    double screenScale = 1.0;                // device pixels per logical pixel
    double dotsPerInchMultiplier = 4.0 / 3;  // logical pixels per point: logical DPI / 72
};

// Page view size in logical pixels: round(round(int(width) x zoom) x multiplier), rounding half
// away from zero; the height likewise.
QSize PageViewSize(const Pdfium::Size& pageSize, const ScaleValues& scale);

// Thumbnail box: the page (in whole points) fitted into bigger x smaller for landscape and
// square pages, into smaller x bigger for portrait ones, keeping its proportions.
QSize ThumbnailBox(const Pdfium::Size& pageSize, int biggerSide, int smallerSide);

// Device-pixel size of the image to request for a logical size: int(side x screen scale), then
// shrunk, keeping the aspect ratio, to at most kMaxImageSide per side and kMaxImagePixels in
// all, so that no page size or zoom can force a huge allocation. Empty when nothing should be
// rendered.
QSize RequestedImageSize(const QSize& logicalSize, double screenScale);

// Model role sizes: points x factor, truncated.
int RoleSize(double points, double factor);

constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 64LL * 1024 * 1024;

}  // namespace Kestrix::PDF
