import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ObjectControlHelper.js" as ObjectControlHelper

// A corner handle of an image control: a drag resizes the object about the opposite corner.
Item {
    id: handler

    property Item control
    property var resizeAction: CommonConstants.resizeAction.RightBottom
    property int handlerCursor: Qt.SizeFDiagCursor
    property point last: Qt.point(0, 0)

    width: CommonConstants.rectangleHandlerSize + CommonConstants.mouseAreaCensorityCorrecting
    height: width

    // The pointer shape over this handle; see PageObjectControl.hoverAt.
    function hoverCursor() {
        return control && control.selected ? handlerCursor : Qt.ArrowCursor
    }

    Rectangle {
        anchors.centerIn: parent
        width: CommonConstants.rectangleHandlerSize
        height: width
        color: "white"
        border.width: 1
        border.color: "#4296f6"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        cursorShape: handler.hoverCursor()
        onPressed: handler.last = mapToItem(null, mouse.x, mouse.y)
        onPositionChanged: {
            if (!pressed)
                return
            var now = mapToItem(null, mouse.x, mouse.y)
            var dx = now.x - handler.last.x
            var dy = now.y - handler.last.y
            handler.last = now
            var d = handler.resizeAction.direction
            var target = handler.control.target
            if (!ObjectControlHelper.isResizeAllowed(target.width, target.height, d, dx, dy))
                return
            target.resizeObj(d * dx, d * dy, handler.resizeAction.basePoint)
        }
    }
}
