import QtQuick 2.15
import QtQuick.Controls 1.4
import "../commonElements"
import "../styles"
import "../js/CommonConstants.js" as CommonConstants
import "../js/MultiselectHelper.js" as MultiselectHelper
import "../js/ModelHelper.js" as ModelHelper
import "../js/SaveHelper.js" as SaveHelper
import "../js/StringUtils.js" as StringUtils
import "../js/ContextMenus.js" as ContextMenus
import "../js/KeyHandler.js" as KeyHandler

// The thumbnail previewArea of a document tab: a grid of page thumbnails with a multiple selection,
// page moves by drag, dropped files inserted as pages and a button hiding the previewArea.
FocusScope {
    id: previewArea

    property alias currentIndex: previewList.currentIndex
    readonly property alias count: previewList.count
    property var selectedItems: []
    // Until a selection is made, the framed current page is the selected one, so the page
    // actions reach it right after opening.
    property bool selectionMade: false
    property bool followingCurrentPage: false
    property alias view: contentArea
    property int shiftSelectionBaseIndex: -1
    // Where dragged pages or files would be inserted; -1 while nothing is dragged.
    property int dropIndex: -1
    property bool dragActive: false
    readonly property bool filesDragged: fileDropArea.draggedUrls.length > 0

    readonly property var pageModel: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null
    readonly property bool isFsp: contentView.previewState === CommonConstants.previewStates.FSP
    readonly property string actionSource: isFsp ? CommonConstants.pageActionFrom.ContextFSP
                                                 : CommonConstants.pageActionFrom.ContextPreview
    readonly property bool editPagesForbidden: !pageModel || typeof pageModel.isEditPagesProtected !== "function"
                                                || pageModel.isEditPagesProtected()

    signal hidePreview()
    signal itemClicked(int index, var mouse)
    signal itemDoubleClicked(int index)
    signal deselectObjects()

    function setFocus() { forceActiveFocus() }
    function captureViewState() {
        return { currentIndex: currentIndex, selectedItems: selectedItems,
                 contentY: previewList.contentY }
    }
    function restoreViewState(state) {
        currentIndex = state.currentIndex
        selectedItems = state.selectedItems
        previewList.forceLayout()
        previewList.contentY = Math.max(0, Math.min(state.contentY,
                                                    previewList.contentHeight - previewList.height))
    }
    function selectAllPages() { MultiselectHelper.selectAll(previewArea) }
    function selectPages(fromIndex, count) {
        MultiselectHelper.updateSelection(previewArea, fromIndex, count)
    }
    function lastSelected() { return selectedItems.length > 0 ? selectedItems[selectedItems.length - 1] : currentIndex }

    // The grid index dragged things would land before, from a point in the grid's content.
    function computeDropIndex(x, y) {
        var grid = previewList
        var px = x + CommonConstants.previewCellWidth / 2
        var py = y + grid.contentY + CommonConstants.previewCellHeight / 2
        var index = grid.indexAt(px, py)
        // Content coordinates start at the origin, which moves as rows are laid out.
        if (index === -1 && py < grid.originY + grid.contentHeight) {
            for (var lx = px - 1; lx >= 0 && px - lx <= grid.width; --lx) {
                var left = grid.indexAt(lx, py)
                if (left !== -1) {
                    index = left + 1
                    break
                }
            }
        }
        return index === -1 ? grid.count : index
    }

    readonly property Item dragProxy: previewList.dragProxy

    // Dragged pages beside a row go before it (in the single column, before the nearer
    // thumbnail), where that index's insertion line shows. y is a point of the grid's view.
    function rowStartDropIndex(y) {
        var grid = previewList
        var probeY = y + grid.contentY + (isFsp ? 0 : CommonConstants.previewCellHeight / 2)
        var index = probeY < grid.originY + grid.contentHeight ? grid.indexAt(1, probeY) : -1
        return index === -1 ? grid.count : index
    }

    function prepareDrag(pictureWidth, pictureHeight, x, y) {
        previewList.dragPicture.width = pictureWidth
        previewList.dragPicture.height = pictureHeight
        dragProxy.x = x
        dragProxy.y = y
    }

    function startDrag(pageIndex) {
        previewList.dragPicture.updatePageImage(pageIndex)
        dragActive = true
        dragProxy.Drag.active = true
        previewList.dragPicture.visible = true
    }

    function finishDrag() {
        previewList.dragPicture.visible = false
        var target = dragProxy.Drag.target
        dragProxy.Drag.drop()
        dragProxy.Drag.active = false
        dragActive = false
        dropIndex = -1
        if (target && target.dropIndex !== undefined)
            ModelHelper.movePages(target.dropIndex, selectedItems, CommonConstants.pageActionFrom.ContextFSP)
        forceActiveFocus()
    }

    // Page actions of the keys and the page menu run here rather than in the menu: the dialogs
    // they open answer after the menu is gone, while the panel still lives.
    readonly property bool canActOnSelection: selectedItems.length > 0 && !!pageModel
                                              && !pageModel.isExtractingPagesProtected()
    function copyPages(source) { ModelHelper.copyPages(selectedItems, source) }
    function pastePages(source) { ModelHelper.pastePages(lastSelected(), source) }
    function deletePages(source) { ModelHelper.deletePages(source) }
    function extractPages(source) { SaveHelper.onExtractPages(selectedItems, source) }
    function savePagesAsImages(source) { ModelHelper.savePagesToImages(selectedItems, source) }

    function emptyAreaClicked() {
        MultiselectHelper.deselectAll(previewArea)
        deselectObjects()
        forceActiveFocus()
    }

    function emptyAreaRightClicked() { pasteMenu.popup() }

    function pasteAtEnd() { ModelHelper.pastePages(count - 1, actionSource) }

    function popupPageContextMenu(parentItem) {
        ContextMenus.popup("PageContextMenu.qml", parentItem, { actionMode: actionSource })
    }

    function menuBar() { return typeof mainMenu === "undefined" ? null : mainMenu }

    function selectCurrentPageUntilSelectionMade() {
        if (selectionMade || currentIndex < 0 || currentIndex >= count)
            return
        followingCurrentPage = true
        selectedItems = [currentIndex]
        followingCurrentPage = false
    }

    function updateMenuBarFlags() {
        var menu = menuBar()
        if (!menu)
            return
        menu.isAnyPageSelected = MultiselectHelper.isAnyPageSelected(previewArea)
        menu.areAllPagesSelected = MultiselectHelper.areAllPagesSelected(previewArea)
    }

    onItemClicked: MultiselectHelper.onNewIndex(previewArea, index, mouse)
    Keys.onPressed: event.accepted = KeyHandler.handleThumbnailKeyEvent(event, previewArea, pageModel,
                                                                        contentView.fileProtectedError)
    onSelectedItemsChanged: {
        // The panel's first, empty selection arrives before its pages.
        if (!followingCurrentPage && count > 0)
            selectionMade = true
        // The menu bar shows the active tab's selection only.
        if (contentView.isActive)
            updateMenuBarFlags()
    }
    onCurrentIndexChanged: selectCurrentPageUntilSelectionMade()
    onCountChanged: selectCurrentPageUntilSelectionMade()

    Connections {
        target: rootLayout
        ignoreUnknownSignals: true
        function onContentViewOpened() { previewArea.updateMenuBarFlags() }
    }

    // Menu bar page actions reach only the active tab, on its selection.
    Connections {
        target: previewArea.menuBar()
        ignoreUnknownSignals: true
        enabled: contentView.isActive
        function onRotateLeft() { ModelHelper.rotatePagesLeft(previewArea.selectedItems, "MENU") }
        function onRotateRight() { ModelHelper.rotatePagesRight(previewArea.selectedItems, "MENU") }
        function onRotate180() { ModelHelper.rotatePages180(previewArea.selectedItems, "MENU") }
        function onCopyPage() { previewArea.copyPages("MENU") }
        function onPastePage() { previewArea.pastePages("MENU") }
        function onDeletePages() { previewArea.deletePages("MENU") }
        function onExtractPage() { previewArea.extractPages("MENU") }
        function onSavePageAsImage() { previewArea.savePagesAsImages("MENU") }
    }

    Connections {
        target: modelController
        ignoreUnknownSignals: true
        function onSelectChanged(fromIndex, pagesCount) {
            if (contentView.isActive)
                previewArea.selectPages(fromIndex, pagesCount)
        }
    }

    Item {
        id: contentArea
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: previewArea.width - (hideButton.visible ? CommonConstants.hidePreviewButtonWidth
                                                       : fspSideBar.visible ? fspSideBar.width : 0)
        clip: true
        visible: contentView.previewState !== CommonConstants.previewStates.WithoutPreview

        Rectangle { anchors.fill: parent; color: "#e9edf1" }

        // Under the thumbnails' own drop areas: it takes the drags they leave out, over the left
        // margin, left of a row's first thumbnail and below the last row.
        DropArea {
            id: rowStartDropArea
            property int dropIndex: -1
            anchors.fill: parent
            keys: previewList.dragProxy.Drag.keys
            function follow(y) {
                dropIndex = previewArea.rowStartDropIndex(y)
                previewArea.dropIndex = dropIndex
            }
            onEntered: follow(drag.y)
            onPositionChanged: follow(drag.y)
            onExited: {
                if (previewArea.dropIndex === dropIndex)
                    previewArea.dropIndex = -1
            }
        }

        ScrollView {
            id: scrollView
            anchors.fill: parent
            anchors.leftMargin: previewList.cellsLeftMargin
            style: ScrollViewStyleCustom {
                scrollBarSize: 11
                controlsVisible: false
                borderColor: "transparent"
                backgroundColor: "transparent"
            }

            PreviewList {
                id: previewList
                panel: previewArea
            }
        }

        DropArea {
            id: fileDropArea
            anchors.fill: scrollView
            property var draggedUrls: []
            keys: ["text/uri-list"]
            onEntered: {
                if (previewArea.editPagesForbidden || !drag.hasUrls) {
                    drag.accepted = false
                    return
                }
                var supported = drag.urls.some(function(url) {
                    return StringUtils.isExtensionSupported(fileUtils.fileExtension(url))
                })
                if (!supported) {
                    drag.accepted = false
                    return
                }
                draggedUrls = drag.urls
                previewArea.dropIndex = previewArea.computeDropIndex(drag.x, drag.y)
            }
            onPositionChanged: previewArea.dropIndex = previewArea.computeDropIndex(drag.x, drag.y)
            onExited: {
                draggedUrls = []
                previewArea.dropIndex = -1
            }
            onDropped: {
                var index = previewArea.dropIndex
                draggedUrls = []
                previewArea.dropIndex = -1
                if (previewArea.editPagesForbidden || !drop.hasUrls)
                    return
                previewArea.pageModel.appendFilesAfter({"urls": drop.urls, "method": "APPEND"}, index)
                drop.accept()
            }
        }
    }

    Menu {
        id: pasteMenu
        MenuItem {
            objectName: "pasteContextMenu"
            text: qsTr("Paste") + localizationController.localeChanged
            visible: customizationManager.getAvailable(objectName, CommonConstants.controlAvailableTypes.visible)
            enabled: {
                var menu = previewArea.menuBar()
                return menu !== null && !menu.isClipboardEmpty
            }
            onTriggered: previewArea.pasteAtEnd()
        }
    }

    // Made the first time the full-screen thumbnails show, then kept; sized by its content.
    Loader {
        id: fspSideBar
        readonly property bool shown: previewArea.isFsp
                 && customizationManager.getAvailable("fspSideBar", CommonConstants.controlAvailableTypes.visible)
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        visible: shown
        onShownChanged: if (shown) make()
        Component.onCompleted: if (shown) make()

        function make() {
            if (!item)
                setSource("qrc:/components/elements/FspSideBar.qml",
                          { objectName: "fspSideBar", panel: previewArea })
        }
    }

    HidePreviewButton {
        id: hideButton
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: CommonConstants.hidePreviewButtonWidth
        visible: !previewArea.isFsp
        showing: contentView.previewState === CommonConstants.previewStates.Original
        onClicked: previewArea.hidePreview()
    }
}
