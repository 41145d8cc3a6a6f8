#pragma once

#include "model/PageObject.h"

namespace Kestrix::PDF::QML {

// An overlay shows its object until the object is written into the page or removed.
inline bool IsShownObject(const PageObject& object) {
    const PageObject::State state = object.GetState();
    return state != PageObject::Written && state != PageObject::Removed;
}

}  // namespace Kestrix::PDF::QML
