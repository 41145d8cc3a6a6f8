import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"
import "../js/StatisticsHelper.js" as StatisticsHelper

// Right click on a selected image object; acts through the object's control.
Menu {
    id: menu

    property Item pageObjectTransformControl

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        objectName: "copyImageContextMenu"
        text: menu.tr(QT_TR_NOOP("Copy"))
        onTriggered: {
            StatisticsHelper.trackCopyImageByContextMenu()
            menu.pageObjectTransformControl.copy()
        }
    }
    MenuItem {
        objectName: "deleteImageContextMenu"
        text: menu.tr(QT_TR_NOOP("Delete"))
        onTriggered: menu.pageObjectTransformControl.remove()
    }
    MenuSeparator {}
    MenuItem {
        objectName: "rotateLeftImageContextMenu"
        text: menu.tr(QT_TR_NOOP("Rotate left"))
        onTriggered: menu.pageObjectTransformControl.rotate(-90)
    }
    MenuItem {
        objectName: "rotateRightImageContextMenu"
        text: menu.tr(QT_TR_NOOP("Rotate right"))
        onTriggered: menu.pageObjectTransformControl.rotate(90)
    }
    MenuItem {
        objectName: "rotate180ImageContextMenu"
        text: menu.tr(QT_TR_NOOP("Rotate 180°"))
        onTriggered: menu.pageObjectTransformControl.rotate(180)
    }
}
