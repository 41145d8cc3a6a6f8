import QtQuick 2.15

// Lets a frameless window be moved by dragging anywhere on it; the window manager moves it
// where it can (Wayland allows nothing else), otherwise the window follows the pointer.
MouseArea {
    id: area

    property var targetWindow: null
    property point pressPoint

    anchors.fill: parent
    acceptedButtons: Qt.LeftButton
    onPressed: {
        pressPoint = Qt.point(mouse.x, mouse.y)
        if (targetWindow && targetWindow.startSystemMove())
            mouse.accepted = false
    }
    onPositionChanged: {
        if (!targetWindow || !pressed)
            return
        targetWindow.x += mouse.x - pressPoint.x
        targetWindow.y += mouse.y - pressPoint.y
    }
}
