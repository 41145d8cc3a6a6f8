import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/ModelHelper.js" as ModelHelper
import "../js/SaveHelper.js" as SaveHelper

// The page actions beside the thumbnails in the full-screen thumbnail state; it folds down to
// its icons.
Rectangle {
    id: sideBar

    property Item panel
    property bool maximized: true

    readonly property var selection: panel ? panel.selectedItems : []
    readonly property bool anyPageSelected: selection.length > 0
    readonly property bool allPagesSelected: anyPageSelected && selection.length === panel.count
    // Pages copied through any road mark the menu bar's flag; before the menu bar exists
    // nothing was copied.
    readonly property bool pageClipboardEmpty: typeof mainMenu === "undefined" || !mainMenu
                                               || mainMenu.isClipboardEmpty
    readonly property bool extractAllowed: anyPageSelected && panel.pageModel !== null
                                           && !panel.pageModel.isExtractingPagesProtected()
    readonly property string source: CommonConstants.pageActionFrom.Sidebar
    readonly property alias elements: elementColumn

    readonly property string localeMark: localizationController.localeChanged
    function withShortcut(text, key) {
        if (typeof guiController === "undefined")
            return text
        return text + " (" + guiController.getShortcutText(key) + ")"
    }
    function lastSelected() { return selection[selection.length - 1] }

    width: maximized ? 170 : 54
    color: "#455d7c"

    ToolTip {
        id: toggle
        width: parent.width
        height: 30
        text: (sideBar.maximized ? qsTr("Hide sidebar") : qsTr("Show sidebar")) + sideBar.localeMark
        StyledButton {
            anchors.fill: parent
            pointerOver: toggle.containsMouse
            resSource: sideBar.maximized ? "minimizeIcon" : "maximizeIcon"
            hoveredBackgroundColor: "#6380a3"
            pressedBackgroundColor: "#4f7aae"
            onClicked: sideBar.maximized = !sideBar.maximized
        }
    }

    Column {
        id: elementColumn
        anchors.top: toggle.bottom
        anchors.left: parent.left

        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Add page") + sideBar.localeMark
            resSource: "fspIconsMini_addPage"
            text: qsTr("Add blank page") + sideBar.localeMark
            onClicked: ModelHelper.addBlankPage(sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Append file") + sideBar.localeMark
            resSource: "fspIconsMini_appendFile"
            text: qsTr("Insert pages from another file") + sideBar.localeMark
            onClicked: ModelHelper.appendFile(sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Copy") + sideBar.localeMark
            resSource: "fspIconsMini_copy"
            text: sideBar.withShortcut(qsTr("Copy pages") + sideBar.localeMark, StandardKey.Copy)
            buttonEnabled: sideBar.anyPageSelected
            onClicked: ModelHelper.copyPages(sideBar.selection, sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Paste") + sideBar.localeMark
            resSource: "fspIconsMini_paste"
            text: sideBar.withShortcut(qsTr("Paste pages") + sideBar.localeMark, StandardKey.Paste)
            buttonEnabled: !sideBar.pageClipboardEmpty && sideBar.anyPageSelected
            onClicked: ModelHelper.pastePages(sideBar.lastSelected(), sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Rotate") + sideBar.localeMark
            resSource: "fspIconsMini_rotate"
            text: qsTr("Rotate pages") + sideBar.localeMark
            buttonEnabled: sideBar.anyPageSelected
            onClicked: ModelHelper.rotatePagesRight(sideBar.selection, sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Delete") + sideBar.localeMark
            resSource: "fspIconsMini_delete"
            text: sideBar.withShortcut(qsTr("Delete pages") + sideBar.localeMark, StandardKey.Delete)
            buttonEnabled: sideBar.anyPageSelected && !sideBar.allPagesSelected
            onClicked: ModelHelper.deletePages(sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Extract") + sideBar.localeMark
            resSource: "fspIconsMini_extract"
            text: qsTr("Extract pages") + sideBar.localeMark
            buttonEnabled: sideBar.extractAllowed
            onClicked: SaveHelper.onExtractPages(sideBar.selection, sideBar.source)
        }
        FspSideBarElement {
            maximized: sideBar.maximized
            label: qsTr("Save as image") + sideBar.localeMark
            resSource: "fspIconsMini_saveAsImage"
            text: qsTr("Save pages as images") + sideBar.localeMark
            buttonEnabled: sideBar.extractAllowed
            onClicked: ModelHelper.savePagesToImages(sideBar.selection, sideBar.source)
        }
    }
}
