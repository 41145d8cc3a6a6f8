import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ContextMenus.js" as ContextMenus

// Selection frame, resize corners and rotation handle of an image object.
PageObjectControl {
    id: imageControl

    property alias image: imageControl.target
    readonly property int minSideSize: 23

    visible: rootLayout.isEdit
    opacity: selected ? 1 : 0

    onRightMouseButtonClicked: {
        ContextMenus.popup("ImageContextMenu.qml", imageControl,
                                      { pageObjectTransformControl: imageControl })
    }

    Rectangle {
        id: border
        anchors.centerIn: parent
        width: Math.max(imageControl.width, imageControl.minSideSize)
        height: Math.max(imageControl.height, imageControl.minSideSize)
        color: "transparent"
        border.width: 2
        border.color: "#4296f6"
        antialiasing: true
    }
    Rectangle {
        id: stick
        width: 2
        height: 14
        color: "#4296f6"
        anchors.bottom: border.top
        anchors.horizontalCenter: border.horizontalCenter
    }
    RotateHandlerItem {
        control: imageControl
        anchors.bottom: stick.top
        anchors.horizontalCenter: stick.horizontalCenter
    }
    ResizeHandlerItem {
        control: imageControl
        anchors.right: border.right
        anchors.top: border.top
        anchors.margins: CommonConstants.resizerMargin
        handlerCursor: Qt.SizeBDiagCursor
        resizeAction: CommonConstants.resizeAction.RightTop
    }
    ResizeHandlerItem {
        control: imageControl
        anchors.right: border.right
        anchors.bottom: border.bottom
        anchors.margins: CommonConstants.resizerMargin
        handlerCursor: Qt.SizeFDiagCursor
        resizeAction: CommonConstants.resizeAction.RightBottom
    }
    ResizeHandlerItem {
        control: imageControl
        anchors.left: border.left
        anchors.bottom: border.bottom
        anchors.margins: CommonConstants.resizerMargin
        handlerCursor: Qt.SizeBDiagCursor
        resizeAction: CommonConstants.resizeAction.LeftBottom
    }
    ResizeHandlerItem {
        control: imageControl
        anchors.left: border.left
        anchors.top: border.top
        anchors.margins: CommonConstants.resizerMargin
        handlerCursor: Qt.SizeFDiagCursor
        resizeAction: CommonConstants.resizeAction.LeftTop
    }
}
