#pragma once

#include <string>

#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

class IAnnotation {
public:
    enum Subtype : int {
        Unknown = 0,
        Text,
        Link,
        FreeText,
        Line,
        Square,
        Circle,
        Polygon,
        PolyLine,
        Highlight,
        Underline,
        Squiggly,
        StrikeOut,
        Stamp,
        Caret,
        Ink,
        Popup,
        FileAttachment,
        Sound,
        Movie,
        Widget,
        Screen,
        PrinterMark,
        TrapNet,
        Watermark,
        ThreeD,
        RichMedia,
        XfaWidget,
        Redact
    };

    virtual ~IAnnotation() = default;
    virtual int GetSubtype() const = 0;
    // The point in page space lies inside the annotation's rectangle.
    virtual bool ContainsPoint(double x, double y) const = 0;
};

class ILinkAnnotation : public virtual IAnnotation {
public:
    enum ActionKind : int { NoAction = 0, Uri = 1, Destination = 2, Other = 3 };

    virtual int GetActionKind() const = 0;
    // The target page and point, in the target page's space. Only for ActionKind Destination.
    virtual LinkDestination GetDestination() const = 0;
    // The link's URI bytes unchanged. Only for ActionKind Uri.
    virtual std::string GetUri() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
