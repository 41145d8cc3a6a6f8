#pragma once

namespace Kestrix::PDF {

// The size, in view units, in which pages will be shown.
class IViewSizeProvider {
public:
    virtual ~IViewSizeProvider() = default;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
};

}  // namespace Kestrix::PDF
