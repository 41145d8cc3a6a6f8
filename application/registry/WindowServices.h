#pragma once

#include <QWidget>
#include <functional>

namespace Kestrix::PDF {

namespace UI {
class SignatureDialog;
}

// What the registry needs of the program's windows, handed in by the shell that owns them.
// Either may be empty (tests, tools): dialogs then open without a parent, and no signature is
// drawn.
struct WindowServices {
    // The window the registry's dialogs open over; null while there is none.
    std::function<QWidget*()> dialogParent;
    // A new drawn-signature dialog; the registry runs it and disposes of it.
    std::function<UI::SignatureDialog*()> signatureDialog;
};

}  // namespace Kestrix::PDF
