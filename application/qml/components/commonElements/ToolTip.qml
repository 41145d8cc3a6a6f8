import QtQuick 2.15

// Wraps a control and shows the window's tool tip after the pointer rests on it.
Item {
    id: wrapper

    property string text: ""
    property int delay: 500
    // The wrapped control gets no hover of its own under this wrapper: after a click it would
    // keep looking hovered. Wrapped buttons take their hover look from here.
    readonly property alias containsMouse: hoverArea.containsMouse

    function windowPosition() {
        var px = 0, py = 0
        for (var item = wrapper; item; item = item.parent) {
            px += item.x
            py += item.y
        }
        return { x: px, y: py }
    }
    function stop() {
        timer.stop()
        mainToolTip.hide()
    }

    onEnabledChanged: {
        if (!enabled)
            stop()
    }

    Timer {
        id: timer
        interval: wrapper.delay
        onTriggered: {
            if (wrapper.text === "" || !wrapper.visible)
                return
            var origin = wrapper.windowPosition()
            mainToolTip.show(wrapper.text, origin.x + hoverArea.mouseX, origin.y + hoverArea.mouseY)
        }
    }

    // Hover only: clicks go through to the wrapped control.
    MouseArea {
        id: hoverArea
        anchors.fill: parent
        z: 1
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: timer.restart()
        onPositionChanged: timer.restart()
        onExited: wrapper.stop()
    }
}
