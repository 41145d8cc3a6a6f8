import QtQuick 2.15

// The main window darkened under a tool window: black laid over it, drawn alike by the OpenGL and
// the software renderer (a shader effect draws nothing under the latter). dimming is the
// window's brightness change, -1 to 0.
Rectangle {
    property real dimming: 0.0

    color: "black"
    opacity: -dimming
}
