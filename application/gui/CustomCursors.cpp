#include "CustomCursors.h"

#include <glog/logging.h>

#include <QPixmap>
#include <array>


namespace Kestrix::PDF {

namespace {

// The images are drawn at twice their logical size; giving them that pixel ratio keeps the
// cursor at its intended size on ordinary screens and sharp on dense ones.
constexpr int kImageRatio = 2;
constexpr int kCentre = -1;

struct CursorImage {
    const char* name;
    const char* resource;
    bool beamHotSpot;  // the text beam points a little above its centre
};

constexpr std::array<CursorImage, 4> kCursors{{
    {"Beam", ":/res/beamCursor@2x.png", true},
    {"Rotate", ":/res/rotateCursor@2x.png", false},
    {"Hand", ":/res/handCursor@2x.png", false},
    {"Drag", ":/res/dragCursor@2x.png", false},
}};

}  // namespace

std::optional<QCursor> MakeCustomCursor(const QString& name) {
    for (const CursorImage& image : kCursors) {
        if (name != QLatin1String(image.name)) continue;
        QPixmap pixmap(QString::fromLatin1(image.resource));
        if (pixmap.isNull()) LOG(ERROR) << "Missing cursor image " << image.resource;
        pixmap.setDevicePixelRatio(kImageRatio);
        // Qt takes the hot spot in logical pixels: the image's rule is halved with it.
        const int hotY = image.beamHotSpot ? (pixmap.height() / 2 - 4) / kImageRatio : kCentre;
        return QCursor(pixmap, kCentre, hotY);
    }
    return std::nullopt;
}

}  // namespace Kestrix::PDF
