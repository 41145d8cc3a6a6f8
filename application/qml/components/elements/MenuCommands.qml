import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ModelHelper.js" as ModelHelper
import "../js/SaveHelper.js" as SaveHelper

// What the menu bar asks of a document view. Only the active view listens; page actions act on
// the thumbnail selection with the source "MENU".
QtObject {
    id: commands

    property Item view
    readonly property string source: CommonConstants.pageActionFrom.MainMenu

    function selection() {
        return view.thumbnailList ? view.thumbnailList.selectedItems : []
    }
    function setPreviewState(state) {
        view.setPreviewState(state)
    }
    // Zoom steps go to the zoom control; without one the page view zooms itself.
    function zoom(contentSignal, pagesSignalName) {
        contentSignal()
        if (!view.mainToolbar && view.pagesView)
            view.pagesView[pagesSignalName]()
    }

    property Connections menuConnections: Connections {
        target: commands.view && commands.view.isActive ? mainMenu : null

        function onGoOriginalPreview() { commands.setPreviewState(CommonConstants.previewStates.Original) }
        function onGoWithoutPreview() { commands.setPreviewState(CommonConstants.previewStates.WithoutPreview) }
        function onGoFullscreenPreview() { commands.setPreviewState(CommonConstants.previewStates.FSP) }
        function onDocumentZoomIn() { commands.zoom(commands.view.documentZoomIn, "requestZoomIn") }
        function onDocumentZoomOut() { commands.zoom(commands.view.documentZoomOut, "requestZoomOut") }
        function onActualSizeRequested() {
            commands.view.fitTo(CommonConstants.previewSizeModes.ActualSize,
                                commands.view.actualSizeRequested, "ACTUAL_SIZE")
        }
        function onFitToWidth() {
            commands.view.fitTo(CommonConstants.previewSizeModes.FitToWidth, commands.view.fitToWidth, "WIDTH")
        }
        function onFitToHeight() {
            commands.view.fitTo(CommonConstants.previewSizeModes.FitToHeight, commands.view.fitToHeight,
                                "HEIGHT")
        }
        function onRequestContentFocus() { commands.view.focusPages() }
        function onOpenAddSignature() {
            if (commands.view.subToolbar)
                commands.view.subToolbar.openAddSignature()
        }
        function onOpenAddImageDialog() {
            if (commands.view.subToolbar)
                commands.view.subToolbar.openAddImageDialog("MENU")
        }
        function onChangeAddTextMode() {
            if (commands.view.subToolbar)
                commands.view.subToolbar.changeAddTextMode()
        }
        function onChangeEditMode() {
            if (commands.view.mainToolbar)
                commands.view.mainToolbar.changeEditMode()
        }
        function onOpenSearchMode(source) {
            if (commands.view.mainToolbar)
                commands.view.mainToolbar.openSearchSideBar(source)
        }
        function onRotateLeft() { ModelHelper.rotatePagesLeft(commands.selection(), commands.source) }
        function onRotateRight() { ModelHelper.rotatePagesRight(commands.selection(), commands.source) }
        function onRotate180() { ModelHelper.rotatePages180(commands.selection(), commands.source) }
        function onCopyPage() { ModelHelper.copyPages(commands.selection(), commands.source) }
        function onPastePage() {
            ModelHelper.pastePages(commands.view.thumbnailList.lastSelected(), commands.source)
        }
        function onDeletePages() { ModelHelper.deletePages(commands.source) }
        function onExtractPage() { SaveHelper.onExtractPages(commands.selection(), commands.source) }
        function onSavePageAsImage() { ModelHelper.savePagesToImages(commands.selection(), commands.source) }
    }

    // The menu bar shows the active view's preview state and zoom mode.
    property Connections viewConnections: Connections {
        target: commands.view
        function onPreviewStateChanged() {
            if (commands.view.isActive)
                mainMenu.viewMode = commands.view.previewState
        }
        function onZoomModeChanged() {
            if (commands.view.isActive)
                mainMenu.sizeMode = commands.view.zoomMode
        }
    }
}
