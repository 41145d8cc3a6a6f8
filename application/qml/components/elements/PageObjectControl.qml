import QtQuick 2.15
import "../js/ObjectControlHelper.js" as ObjectControlHelper

// The selection control of a page object, inside the object's overlay: turns presses and drags
// into selection and moves of the overlay.
Item {
    id: control

    property Item target: parent
    property var page: target ? target.parent : null
    property var selectFunctor: null
    property var copyFunctor: null
    property bool selected: false
    property int cursor: Qt.ArrowCursor
    property int index: 0
    property bool isTransformStarted: false
    property bool isRotateStarted: false
    property bool inputEnabled: false
    property real startX: 0
    property real startY: 0
    property point pressedAt: Qt.point(0, 0)
    default property alias content: mouseArea.data

    signal rightMouseButtonClicked(real mouseX, real mouseY)
    signal leftMouseButtonClicked()
    signal doubleClicked()
    signal unmoved(real mouseX, real mouseY)

    anchors.fill: parent

    function hasGui() { return typeof guiController !== "undefined" }
    function restoreCursor() {
        if (hasGui() && guiController.isCustomCursorSet())
            guiController.restoreDefaultCursor()
    }
    function setCursor(name) {
        if (hasGui())
            guiController.setCustomCursor(name)
    }

    function select() {
        if (selectFunctor)
            selectFunctor(control)
        selected = true
    }
    function copy() {
        if (copyFunctor)
            copyFunctor(control)
    }
    function remove() { target.remove() }
    function cut() {
        copy()
        remove()
    }
    function rotate(angle) { target.rotateObj(-angle) }

    // The page view's mouse area lies above the controls and takes the hover, so it hands the
    // pointer over here (x, y in this control). A handle under the pointer names its cursor, the
    // enabled text input the I-beam, the rest of the control "Drag". Returns the shape for the
    // view's own cursor; the custom ones go through guiController.
    function hoverAt(x, y) {
        var p = mapToItem(mouseArea, x, y)
        var handle = mouseArea.childAt(p.x, p.y)
        var cursor = "Drag"
        if (handle && typeof handle.hoverCursor === "function")
            cursor = handle.hoverCursor()
        else if (inputEnabled && inputArea.contains(mapToItem(inputArea, x, y)))
            cursor = Qt.IBeamCursor
        if (typeof cursor === "string") {
            setCursor(cursor)
            return Qt.ArrowCursor
        }
        restoreCursor()
        return cursor
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        propagateComposedEvents: true
        cursorShape: control.cursor

        function inInput(mouse) {
            return control.inputEnabled && inputArea.contains(mapToItem(inputArea, mouse.x, mouse.y))
        }

        onEntered: if (pressedButtons === Qt.NoButton) control.setCursor("Drag")
        onExited: if (pressedButtons === Qt.NoButton) control.restoreCursor()
        onPressed: {
            if (inInput(mouse)) {
                mouse.accepted = false
                return
            }
            control.restoreCursor()
            control.setCursor("Hand")
            control.select()
            if (mouse.button === Qt.LeftButton) {
                control.isTransformStarted = true
                control.startX = control.target.x
                control.startY = control.target.y
                control.pressedAt = Qt.point(mouse.x, mouse.y)
            }
        }
        onClicked: {
            if (mouse.button === Qt.RightButton)
                control.rightMouseButtonClicked(mouse.x, mouse.y)
            else
                control.leftMouseButtonClicked()
        }
        onDoubleClicked: if (mouse.button === Qt.LeftButton) control.doubleClicked()
        onPositionChanged: {
            if (control.hasGui() && !guiController.isCustomCursorSet())
                control.setCursor("Drag")
            if (pressedButtons !== Qt.LeftButton || !control.isTransformStarted || inInput(mouse))
                return
            // The pressed point moves with the control, so it is mapped anew on every move.
            var now = mapToItem(null, mouse.x, mouse.y)
            var then = mapToItem(null, control.pressedAt.x, control.pressedAt.y)
            var target = control.target
            var place = ObjectControlHelper.clampToPage(target.x + now.x - then.x,
                                                        target.y + now.y - then.y,
                                                        target.width, target.height,
                                                        control.page.width, control.page.height)
            target.x = place.x
            target.y = place.y
        }
        onReleased: {
            if (!inInput(mouse)) {
                control.restoreCursor()
                control.setCursor("Drag")
            }
            if (mouse.button !== Qt.LeftButton || !control.isTransformStarted)
                return
            control.isTransformStarted = false
            var dx = control.target.x - control.startX
            var dy = control.target.y - control.startY
            control.target.translateObj(dx, dy)
            if (ObjectControlHelper.isUnmoved(dx, dy)) {
                control.unmoved(mouse.x, mouse.y)
                mouse.accepted = false
            }
        }

        MouseArea {
            id: inputArea
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.topMargin: 5
            anchors.rightMargin: 5
            anchors.bottomMargin: 10
            enabled: control.inputEnabled
            hoverEnabled: true
            cursorShape: control.inputEnabled ? Qt.IBeamCursor : Qt.ArrowCursor
            onEntered: if (control.inputEnabled) control.restoreCursor()
            onPressed: {
                control.restoreCursor()
                mouse.accepted = false
            }
            onExited: {
                control.restoreCursor()
                control.setCursor("Drag")
            }
        }
    }
}
