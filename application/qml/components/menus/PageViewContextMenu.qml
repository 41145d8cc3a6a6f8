import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"
import "../js/CommonConstants.js" as CommonConstants

// Right click on a page outside its text and objects. Made from the page view, it finds the
// view by its id.
Menu {
    id: menu

    property int currentPageIndex: -1
    // The page view, which pastes page objects.
    property var view: typeof pagesView !== "undefined" ? pagesView : null

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        id: pasteItem
        objectName: "pastePageViewContextMenu"
        text: menu.tr(QT_TR_NOOP("Paste"))
        // Only a page view that edits page objects can paste one.
        visible: customizationManager.getAvailable(objectName, CommonConstants.controlAvailableTypes.visible)
                 && !!menu.view && typeof menu.view.pasteObjectFromClipboard === "function"
                 && !modelController.isClipboardEmpty()
        // Not counted as a keyboard paste.
        onTriggered: menu.view.pasteObjectFromClipboard(false)
    }
    MenuSeparator {
        visible: pasteItem.visible
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("Anticlockwise Rotation"))
        onTriggered: modelController.rotatePages([menu.currentPageIndex], false)
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("Rotate Clockwise"))
        onTriggered: modelController.rotatePages([menu.currentPageIndex], true)
    }
    MenuItem {
        text: menu.tr(QT_TR_NOOP("180 Degree Rotation"))
        onTriggered: modelController.reversePages([menu.currentPageIndex])
    }
    MenuSeparator {}
    MenuItem {
        text: menu.tr(QT_TR_NOOP("Fullscreen mode"))
        onTriggered: {
            mainMenu.toggleFullScreen()
            statisticsController.trackFullscreenOpened("CONTEXT_MENU")
        }
    }
}
