import QtQuick 2.15
import QtGraphicalEffects 1.15

// The main window darkened under a tool window. In a file of its own, so that the effect and its
// plugin load only when a tool window first opens.
BrightnessContrast {
    property real dimming: 0.0

    brightness: dimming
}
