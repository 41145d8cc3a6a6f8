/*
 * Turns rectangles and printer settings into short strings for the print log lines, without
 * changing any state.
 */
#include "model/PrintLogText.h"

namespace Kestrix::PDF::Printing {

std::string RectText(const QRect& rect) {
    return "Rect(" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ", " +
           std::to_string(rect.width()) + ", " + std::to_string(rect.height()) + ")";
}

std::string OutputFormatText(QPrinter::OutputFormat format) {
    // Any format other than the native one gets the second text.
    return format == QPrinter::NativeFormat ? "NativeFormat" : "Pdformat";
}

std::string PrintRangeText(QPrinter::PrintRange range) {
    switch (range) {
        case QPrinter::AllPages:
            return "AllPages";
        case QPrinter::Selection:
            return "Selection";
        case QPrinter::PageRange:
            return "PageRange";
        case QPrinter::CurrentPage:
            return "CurrentPage";
    }
    // The switch has no default, so a value outside the four cases ends up here.
    return "Unknown";
}

}  // namespace Kestrix::PDF::Printing
