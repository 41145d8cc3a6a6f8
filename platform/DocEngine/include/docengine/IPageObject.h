/*
 * Gives page objects of every kind one interface; the virtual destructor is needed because IPage
 * hands them out as unique_ptr<IPageObject>.
 */
#pragma once

#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

class IPageObject {
public:
    enum Type : int { Unknown = 0, Text = 1, Path = 2, Image = 3, Shading = 4, Form = 5 };

    virtual ~IPageObject() = default;
    virtual Type GetType() const = 0;
    virtual TransformMatrix GetMatrix() const = 0;
    virtual Rect GetRect() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
