#include "kestrix/KFrame.h"

namespace Kestrix {

KFrame::KFrame(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags) {
    // Lets the style sheet paint the background of a plain frame.
    setAttribute(Qt::WA_StyledBackground, true);
}

}  // namespace Kestrix
