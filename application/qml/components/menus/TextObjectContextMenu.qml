import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"

// Right click on a text object; acts through the object's control.
Menu {
    id: menu

    property Item pageObjectTransformControl

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        objectName: "editTextObjectContextMenu"
        text: menu.tr(QT_TR_NOOP("Edit"))
        onTriggered: menu.pageObjectTransformControl.edit()
    }
    MenuItem {
        objectName: "cutTextObjectContextMenu"
        text: menu.tr(QT_TR_NOOP("Cut"))
        onTriggered: menu.pageObjectTransformControl.cut()
    }
    MenuItem {
        objectName: "copyTextObjectContextMenu"
        text: menu.tr(QT_TR_NOOP("Copy"))
        onTriggered: menu.pageObjectTransformControl.copy()
    }
    MenuItem {
        objectName: "deleteTextObjectContextMenu"
        text: menu.tr(QT_TR_NOOP("Delete"))
        onTriggered: menu.pageObjectTransformControl.remove()
    }
}
