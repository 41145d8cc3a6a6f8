import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants

// What the menu bar asks of a document view; only the active view listens. The thumbnail panel
// answers the page actions itself.
QtObject {
    id: commands

    property Item view

    function setPreviewState(state) {
        view.setPreviewState(state)
    }
    // Zoom steps go to the zoom control; without one the page view zooms itself.
    function zoom(contentSignal, pagesSignalName) {
        contentSignal()
        if (!view.mainToolbar && view.pagesView)
            view.pagesView[pagesSignalName]()
    }

    // The edit bar's commands make the bar if it is not made yet.
    function withEditBar(command) {
        var bar = view.editBar()
        if (bar)
            command(bar)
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
            commands.withEditBar(function(bar) { bar.openAddSignature() })
        }
        function onOpenAddImageDialog() {
            commands.withEditBar(function(bar) { bar.openAddImageDialog("MENU") })
        }
        function onChangeAddTextMode() {
            commands.withEditBar(function(bar) { bar.changeAddTextMode() })
        }
        function onChangeEditMode() {
            if (commands.view.mainToolbar)
                commands.view.mainToolbar.changeEditMode()
        }
        function onOpenSearchMode(source) {
            if (commands.view.mainToolbar)
                commands.view.mainToolbar.openSearchSideBar(source)
        }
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
