#pragma once

#include <docengine/IPage.h>
#include <docengine/Records.h>

#include <QRect>
#include <QSize>

#include "view/CoordinatesTransformer.h"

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

// The transformer of a page with this rotation and box (page space, y upwards) at these scales.
CoordinatesTransformer PageTransformer(Pdfium::IPage::Rotation rotation, const Pdfium::Rect& box,
                                       const ScaleValues& scale);

// Thumbnail box: the page (in whole points) fitted into bigger x smaller for landscape and
// square pages, into smaller x bigger for portrait ones, keeping its proportions.
QSize ThumbnailBox(const Pdfium::Size& pageSize, int biggerSide, int smallerSide);

// Device-pixel size of the image to request for a logical size: int(side x screen scale), then
// shrunk, keeping the aspect ratio, to at most kMaxImageSide per side and kMaxImagePixels in
// all, so that no page size or zoom can force a huge allocation. Empty when nothing should be
// rendered.
QSize RequestedImageSize(const QSize& logicalSize, double screenScale);

// Whether the image for this view size is shrunk to the bound. Such an image is the same, but
// for the pixel the shrinking rounds off, at every larger view size of the page.
bool IsShrunkToTheBound(const QSize& logicalSize, double screenScale);

// Model role sizes: points x factor, truncated.
int RoleSize(double points, double factor);

// The page view's memory bound. A page item holds at most two pictures of its page: the whole
// page, shrunk to these limits when its view size is larger, and, only then and only while the
// item is in view, a sharp region of the part shown, within the same limits (PageRegionImage).
// So one page item holds at most 2 x 4 Mi pixels x 4 bytes = 32 MiB of page pixels, plus their
// scene-graph textures, whatever the page size or zoom. The side limit keeps every texture
// within what OpenGL drivers accept.
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4LL * 1024 * 1024;

// The part of `wanted` that lies on a page drawn at `pageSize`, shrunk around its centre to
// kMaxImageSide per side and kMaxImagePixels in all. Empty when nothing of it is on the page.
QRect BoundedRegion(const QSize& pageSize, const QRect& wanted);

}  // namespace Kestrix::PDF
