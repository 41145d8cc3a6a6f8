import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"
import "../js/CommonConstants.js" as CommonConstants
import "../js/ModelHelper.js" as ModelHelper

// Right click on a thumbnail: page actions on the panel's selection. Made from the panel, it
// finds the panel and its tab by their ids; the panel runs the actions, since their dialogs
// answer after this menu is gone.
Menu {
    id: menu

    // The thumbnail panel: its selectedItems, count, pageModel and isFsp.
    property var panel: typeof previewArea !== "undefined" ? previewArea : null
    property bool isActiveTab: typeof contentView !== "undefined" ? contentView.isActive : true
    property string actionMode: panel && panel.isFsp ? CommonConstants.pageActionFrom.ContextFSP
                                                     : CommonConstants.pageActionFrom.ContextPreview

    readonly property var selected: panel ? panel.selectedItems : []
    readonly property bool allowsExtracting: !!panel && !!panel.pageModel
                                             && !panel.pageModel.isExtractingPagesProtected()
    readonly property bool canActOnSelection: !!panel && panel.canActOnSelection && isActiveTab

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }
    function isShown(objectName) {
        return customizationManager.getAvailable(objectName, CommonConstants.controlAvailableTypes.visible)
    }
    function isEnabled(objectName) {
        return customizationManager.getAvailable(objectName, CommonConstants.controlAvailableTypes.enabled)
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        id: copyItem
        objectName: "copyPageContextMenu"
        text: menu.tr(QT_TR_NOOP("Copy"))
        shortcut: StandardKey.Copy
        visible: menu.isShown(objectName)
        enabled: menu.isEnabled(objectName) && menu.canActOnSelection
        onTriggered: menu.panel.copyPages(menu.actionMode)
    }
    MenuItem {
        id: pasteItem
        objectName: "pastePageContextMenu"
        text: menu.tr(QT_TR_NOOP("Paste"))
        shortcut: StandardKey.Paste
        visible: menu.isShown(objectName)
        enabled: menu.isEnabled(objectName) && !mainMenu.isClipboardEmpty && menu.canActOnSelection
        onTriggered: menu.panel.pastePages(menu.actionMode)
    }
    MenuItem {
        id: deleteItem
        objectName: "deletePageContextMenu"
        text: menu.tr(QT_TR_NOOP("Delete page"))
        shortcut: StandardKey.Delete
        visible: menu.isShown(objectName) && !!menu.panel && menu.selected.length < menu.panel.count
        enabled: menu.isEnabled(objectName) && menu.canActOnSelection
        onTriggered: menu.panel.deletePages(menu.actionMode)
    }
    MenuSeparator {
        visible: copyItem.visible || pasteItem.visible || deleteItem.visible
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("Anticlockwise Rotation"))
        enabled: menu.allowsExtracting
        onTriggered: ModelHelper.rotatePagesLeft(menu.selected, menu.actionMode)
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("Rotate Clockwise"))
        enabled: menu.allowsExtracting
        onTriggered: ModelHelper.rotatePagesRight(menu.selected, menu.actionMode)
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("180 Degree Rotation"))
        enabled: menu.allowsExtracting
        onTriggered: ModelHelper.rotatePages180(menu.selected, menu.actionMode)
    }
    MenuSeparator {
        visible: extractItem.visible || saveItem.visible
    }
    MenuItem {
        id: extractItem
        objectName: "extractPageContextMenu"
        text: menu.tr(QT_TR_NOOP("Extract"))
        visible: menu.isShown(objectName)
        enabled: menu.allowsExtracting
        onTriggered: menu.panel.extractPages(menu.actionMode)
    }
    MenuItem {
        id: saveItem
        objectName: "savePageContextMenu"
        text: menu.tr(QT_TR_NOOP("Save page as image..."))
        visible: menu.isShown(objectName)
        enabled: menu.allowsExtracting
        onTriggered: menu.panel.savePagesAsImages(menu.actionMode)
    }
}
