#pragma once

#include <docengine/IPage.h>

namespace Kestrix::PDF {

// The modifier bits the engine's form filling takes with a key or character.
constexpr int FormKeyFlags(bool isAutoRepeat, bool shift, bool ctrl, bool alt, bool meta,
                           bool keypad) {
    using Flag = Pdfium::IPage::KeyFlag;
    return (shift ? Flag::Shift : 0) | (ctrl ? Flag::Control : 0) | (alt ? Flag::Alt : 0) |
           (meta ? Flag::Meta : 0) | (keypad ? Flag::Keypad : 0) |
           (isAutoRepeat ? Flag::AutoRepeat : 0);
}

}  // namespace Kestrix::PDF
