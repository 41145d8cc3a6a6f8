import QtQuick 2.15
import "../js/ContextMenus.js" as ContextMenus

// Selection frame of a text object; a click without movement puts the text cursor there.
PageObjectControl {
    id: textControl

    property alias textObject: textControl.target
    property point menuPosition: Qt.point(0, 0)

    objectName: "textPageObjectControl"
    visible: rootLayout.isEdit
    opacity: selected ? 1 : 0

    function edit() { unmoved(menuPosition.x, menuPosition.y) }

    onRightMouseButtonClicked: {
        menuPosition = Qt.point(mouseX, mouseY)
        ContextMenus.popup("TextObjectContextMenu.qml", textControl,
                           { pageObjectTransformControl: textControl })
    }
    onUnmoved: {
        inputEnabled = true
        textObject.clicked(Qt.point(mouseX, mouseY))
        restoreCursor()
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: 6
        visible: textControl.width > 1
        color: "transparent"
        border.width: 2
        border.color: "#4f9ff6"
    }
}
