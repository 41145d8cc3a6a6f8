import QtQuick 2.15
import "elements"
import "js/CommonConstants.js" as CommonConstants
import "js/StatisticsHelper.js" as StatisticsHelper
import "js/Dialogs.js" as Dialogs
import "js/ModelHelper.js" as ModelHelper

// The document view of a tab: toolbar, edit sub-toolbar, thumbnails, pages and side bar.
// Each part is its own component, loaded into its place here.
Item {
    id: contentView

    property bool isActive: false
    property int previewState: CommonConstants.previewStates.Original
    property int sideBarState: CommonConstants.sideBarStates.Disabled
    property int zoomMode: CommonConstants.previewSizeModes.ActualSize

    readonly property Item mainToolbar: toolbarLoader.item
    readonly property Item subToolbar: subToolbarLoader.item
    readonly property Item thumbnailList: thumbnailLoader.item
    readonly property Item pagesView: pagesLoader.item
    readonly property Item sideBar: sideBarLoader.item
    readonly property int sideBarWidth: 170

    signal updateZoom()
    signal actualSizeRequested()
    signal fitToWidth()
    signal fitToHeight()
    signal documentZoomIn()
    signal documentZoomOut()
    signal viewModeChanged()

    // The edit bar, made now if it was not yet: the menu's edit commands reach it outside edit
    // mode too.
    function editBar() {
        subToolbarLoader.active = true
        return subToolbarLoader.item
    }

    function focusPages() {
        if (pagesView)
            pagesView.forceActiveFocus()
    }
    function focusThumbnails() {
        if (thumbnailList)
            thumbnailList.forceActiveFocus()
    }

    function setPreviewState(state) {
        if (!isActive || state === previewState)
            return
        var states = CommonConstants.previewStates
        if (state === states.WithoutPreview)
            focusPages()
        else if (state === states.FSP)
            focusThumbnails()
        else if (previewState === states.WithoutPreview)
            focusThumbnails()
        else
            focusPages()
        previewState = state
    }

    function setSideBarState(state) {
        if (!isActive || state === sideBarState)
            return
        // The bar follows the request first: a model tidy-up that fails must not keep it shut.
        sideBarState = state
        var states = CommonConstants.sideBarStates
        var model = rootLayout.thisModel
        if (state === states.TextSideBar) {
            if (model)
                model.resetSearchResults()
        } else if (state === states.SearchSideBar) {
            modelController.removeEmptyTextObjects()
            if (model)
                model.applyChangesToPdf()
            rootLayout.isAddTextModeEnabled = false
        } else {
            if (model)
                model.resetSearchResults()
            modelController.removeEmptyTextObjects()
        }
    }

    // What the view shows, kept by its tab while hidden (ContentLoader.qml).
    function captureViewState() {
        return {
            previewState: previewState,
            sideBarState: sideBarState,
            zoomMode: zoomMode,
            zoom: mainToolbar ? mainToolbar.zoomItem.zoomValue : -1,
            searchText: mainToolbar ? mainToolbar.searchText : "",
            searchMatches: sideBar ? sideBar.matchCount : -1,
            pages: pagesView ? pagesView.captureViewState() : null,
            thumbnails: thumbnailList ? thumbnailList.captureViewState() : null
        }
    }
    // Takes the state back without acting on it: the panels, zoom and page model are as they were.
    function restoreViewState(state) {
        previewState = state.previewState
        sideBarState = state.sideBarState
        zoomMode = state.zoomMode
        if (mainToolbar && state.zoom > 0)
            mainToolbar.zoomItem.restoreZoom(state.zoom)
        if (mainToolbar)
            mainToolbar.searchText = state.searchText
        if (sideBar)
            sideBar.matchCount = state.searchMatches
        if (pagesView && state.pages)
            pagesView.restoreViewState(state.pages)
        if (thumbnailList && state.thumbnails)
            thumbnailList.restoreViewState(state.thumbnails)
    }

    function setZoomMode(mode) {
        if (isActive)
            zoomMode = mode
    }

    function applyFit(mode, signalToEmit) {
        signalToEmit()
        setZoomMode(mode)
    }
    // A fit the user chose from the menu; fits the program makes itself are not reported.
    function fitTo(mode, signalToEmit, type) {
        applyFit(mode, signalToEmit)
        StatisticsHelper.trackFitTo("MENU", type)
    }

    function selectPages(fromIndex, count) {
        if (thumbnailList)
            thumbnailList.selectPages(fromIndex, count)
    }

    function gotoPage(index) {
        if (!pagesView)
            return
        pagesView.gotoPage(index)
        focusPages()
    }

    // The selected thumbnails, or the current page when none is selected.
    function pagesToRotate() {
        var selected = thumbnailList ? thumbnailList.selectedItems : []
        return selected.length > 0 ? selected : [pagesView.currentIndex]
    }

    function fileProtectedError(source) {
        Dialogs.message(applicationRoot, {
            errorMessage: qsTr("File is protected") + localizationController.localeChanged,
            iconVisible: false,
            visibleButtons: "Ok"
        })
        statisticsController.trackOpenProtectedFileNotification(source)
    }

    // A link of a scheme that may start another program opens only when the user says yes.
    function confirmExternalLink(model, url) {
        Dialogs.message(applicationRoot, {
            objectName: "externalLinkDialog",
            errorMessage: qsTr("Open this link with another program?") + localizationController.localeChanged,
            errorDescription: url,
            visibleButtons: "OkNo",
            okButtonTextGetter: function() { return qsTr("Yes") + localizationController.localeChanged },
            okHandler: function() { model.openExternalLink(url) }
        })
    }

    function thumbnailAreaWidth() {
        var states = CommonConstants.previewStates
        if (previewState === states.FSP)
            return width
        if (previewState === states.WithoutPreview)
            return CommonConstants.hidePreviewButtonWidth
        return CommonConstants.previewAreaWidth
    }

    anchors.fill: parent

    MenuCommands { view: contentView }

    Connections {
        target: rootLayout
        function onChangeSideBarState(state) {
            if (state === CommonConstants.sideBarStates.Disabled
                    && contentView.sideBarState === CommonConstants.sideBarStates.SearchSideBar)
                return
            contentView.setSideBarState(state)
        }
        function onContentViewOpened() { contentView.focusPages() }
    }

    Connections {
        target: modelController
        function onSwitchToFSP() { contentView.setPreviewState(CommonConstants.previewStates.FSP) }
        // The signature dialog's Image button: the signature comes from a picture file instead.
        function onImageDialogRequestedForSigning() {
            var bar = contentView.isActive ? contentView.editBar() : null
            if (bar)
                bar.openAddImageDialog("SIGN_FILE")
        }
    }

    Connections {
        target: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null
        ignoreUnknownSignals: true
        function onShowDestination(page, x, y) {
            if (contentView.isActive && contentView.pagesView)
                contentView.pagesView.showDestination(page, x, y, 0)
        }
        function onExternalLinkConfirmationRequested(url) {
            if (contentView.isActive)
                contentView.confirmExternalLink(rootLayout.thisModel, url)
        }
        function onLinkRefused(url, reason) {
            if (contentView.isActive)
                applicationRoot.showMessage(applicationRoot, qsTr("The link was not opened.")
                                            + localizationController.localeChanged, reason)
        }
        function onShowCenteredDestination(page, x, y) {
            var view = contentView.pagesView
            if (contentView.isActive && view)
                view.showDestination(page, x - view.width / 2, y - view.height / 2, 0)
        }
    }

    Connections {
        target: contentView.mainToolbar
        ignoreUnknownSignals: true
        function onChangeFSPState() {
            var states = CommonConstants.previewStates
            contentView.setPreviewState(contentView.previewState === states.FSP ? states.Original
                                                                                : states.FSP)
        }
        function onGotoNextPage() { contentView.gotoPage(contentView.pagesView.currentIndex + 1) }
        function onGotoPreviousPage() { contentView.gotoPage(contentView.pagesView.currentIndex - 1) }
        function onGotoRequestedPage(n) { contentView.gotoPage(n - 1) }
        function onEnterFullscreenMode() { applicationRoot.enterPresentationMode() }
        function onRotateLeft() { ModelHelper.rotatePagesLeft(contentView.pagesToRotate(), "MENU") }
        function onRotateRight() { ModelHelper.rotatePagesRight(contentView.pagesToRotate(), "MENU") }
    }

    Connections {
        target: contentView.thumbnailList
        ignoreUnknownSignals: true
        function onCurrentIndexChanged() {
            var view = contentView.pagesView
            if (view && view.currentIndex !== contentView.thumbnailList.currentIndex)
                view.gotoPage(contentView.thumbnailList.currentIndex)
        }
        function onItemDoubleClicked() {
            contentView.setPreviewState(CommonConstants.previewStates.Original)
        }
        function onHidePreview() {
            var states = CommonConstants.previewStates
            contentView.setPreviewState(contentView.previewState === states.Original
                                        ? states.WithoutPreview : states.Original)
        }
        function onDeselectObjects() {
            if (contentView.pagesView)
                contentView.pagesView.deselectObjects()
        }
    }

    Connections {
        target: contentView.pagesView
        ignoreUnknownSignals: true
        function onCurrentIndexChanged() {
            var thumbnails = contentView.thumbnailList
            if (thumbnails && thumbnails.currentIndex !== contentView.pagesView.currentIndex)
                thumbnails.currentIndex = contentView.pagesView.currentIndex
        }
        function onDeselectPreviews() {
            if (contentView.thumbnailList)
                contentView.thumbnailList.selectedItems = []
        }
    }

    Loader {
        id: toolbarLoader
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
        source: "qrc:/components/elements/Toolbar.qml"
    }

    Binding {
        target: contentView.mainToolbar
        property: "currentPage"
        value: contentView.pagesView ? contentView.pagesView.currentIndex + 1 : 0
        when: contentView.mainToolbar !== null
    }
    Binding {
        target: contentView.mainToolbar
        property: "pagesCount"
        value: contentView.pagesView ? contentView.pagesView.pagesCount : 0
        when: contentView.mainToolbar !== null
    }
    Binding {
        target: contentView.mainToolbar
        property: "activeSearch"
        value: contentView.sideBarState === CommonConstants.sideBarStates.SearchSideBar
        when: contentView.mainToolbar !== null
    }

    Item {
        id: workArea
        anchors.top: toolbarLoader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Loader {
            id: thumbnailLoader
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: contentView.thumbnailAreaWidth()
            opacity: 1
            source: "qrc:/components/elements/PreviewArea.qml"
            Behavior on width {
                NumberAnimation {
                    duration: 300
                    onRunningChanged: {
                        if (!running)
                            contentView.viewModeChanged()
                    }
                }
            }
        }

        // Between the thumbnail area and the side bar, over the pages, in edit mode.
        Loader {
            id: subToolbarLoader
            readonly property bool shown: rootLayout.isEdit && pagesLoader.shown
            anchors.top: parent.top
            x: pagesLoader.x
            width: pagesLoader.width
            height: shown ? 36 : 0
            visible: shown
            // Made when first needed, then kept: a document only read never makes it.
            active: false
            source: "qrc:/components/elements/SubToolbar.qml"
            onShownChanged: if (shown) active = true
            Component.onCompleted: if (shown) active = true
        }

        Loader {
            id: pagesLoader
            readonly property bool shown: contentView.previewState
                                          !== CommonConstants.previewStates.FSP
            anchors.top: subToolbarLoader.bottom
            anchors.bottom: parent.bottom
            x: thumbnailLoader.width
            width: shown ? workArea.width - thumbnailLoader.width
                           - (contentView.sideBarState === CommonConstants.sideBarStates.Disabled
                              ? 0 : contentView.sideBarWidth)
                         : 0
            opacity: shown ? 1 : 0
            enabled: shown
            source: "qrc:/components/elements/PagesView.qml"
            Behavior on opacity { NumberAnimation { duration: 300 } }
            // A tab that opens as the current one announces itself before its pages exist.
            onLoaded: {
                if (contentView.isActive)
                    contentView.focusPages()
            }
        }

        Loader {
            id: sideBarLoader
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            readonly property bool needed: rootLayout.isEdit
                                           || contentView.sideBarState
                                              !== CommonConstants.sideBarStates.Disabled
            width: contentView.sideBarWidth
            visible: contentView.sideBarState !== CommonConstants.sideBarStates.Disabled
                     && pagesLoader.shown
            // Made when first needed, then kept. Edit mode makes it before it shows: its font
            // lists follow the text lifted from the page and give new text its font.
            active: false
            source: "qrc:/components/elements/SideBar.qml"
            onNeededChanged: if (needed) active = true
            Component.onCompleted: if (needed) active = true
        }
    }
}
