import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ObjectControlHelper.js" as ObjectControlHelper

// The round handle above an image control: a drag turns the object about its centre.
Item {
    id: handler

    property Item control
    property real previousAngle: 0

    width: CommonConstants.rotateHandlerSize + CommonConstants.mouseAreaCensorityCorrecting
    height: width

    // The custom cursor over this handle; see PageObjectControl.hoverAt.
    function hoverCursor() { return "Rotate" }

    Rectangle {
        anchors.centerIn: parent
        width: CommonConstants.rotateHandlerSize
        height: width
        radius: width / 2
        color: "white"
        border.width: 1
        border.color: "#4296f6"
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        function hasGui() { return typeof guiController !== "undefined" }
        onEntered: {
            if (pressedButtons === Qt.NoButton && hasGui() && !guiController.isCustomCursorSet())
                guiController.setCustomCursor("Rotate")
        }
        onExited: handler.control.restoreCursor()
        onPressed: {
            handler.control.restoreCursor()
            handler.control.isRotateStarted = true
        }
        onPositionChanged: {
            if (!pressed)
                return
            var target = handler.control.target
            handler.control.opacity = 0
            var point = mapToItem(target, mouse.x, mouse.y)
            var angle = ObjectControlHelper.rotationAngle(point.x, point.y, target.width,
                                                          target.height)
            if (angle === null)
                return
            target.rotateObj(angle - handler.previousAngle)
            handler.previousAngle = angle
        }
        onReleased: {
            handler.control.opacity = handler.control.selected ? 1 : 0
            handler.previousAngle = 0
            handler.control.isRotateStarted = false
        }
    }
}
