import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/StatisticsHelper.js" as StatisticsHelper
import "../js/ZoomHelper.js" as ZoomHelper
import "../js/ZoomRules.js" as ZoomRules

// The zoom group: fit buttons, zoom out and in, and the zoom field. zoomValue is the zoom of
// this document view in percent.
Item {
    id: zoomItem

    property int zoomValue: 100
    property bool buttonsHidden: false
    // Spacing before zoom out; the toolbar narrows it in small windows.
    property int gap: 16
    readonly property alias fitWidthChecked: fitWidthButton.checked
    readonly property alias fitHeightChecked: fitHeightButton.checked
    readonly property alias zoomCombo: combo
    readonly property var modes: CommonConstants.previewSizeModes

    function tr(text) { return qsTr(text) + localizationController.localeChanged }
    function shortcut(key) { return " (" + guiController.getShortcutText(key) + ")" }

    function fitWidthValue() { return ZoomHelper.calcFitWidth(contentView.pagesView) }
    function fitHeightValue() { return ZoomHelper.calcFitHeight(contentView.pagesView) }

    // -1 means no page is shown yet: nothing to fit to.
    function applyZoom(value) {
        if (value >= ZoomRules.minValue)
            zoomValue = value
    }
    function stepZoom(zoomIn) {
        contentView.focusPages()
        applyZoom(zoomIn ? ZoomHelper.zoomIn(zoomValue) : ZoomHelper.zoomOut(zoomValue))
    }
    // A fit asked for before the view and its page were measured (a document just opening) runs
    // once they are.
    property string pendingFit: ""
    function fitOrWait(fit, value) {
        pendingFit = value < ZoomRules.minValue ? fit : ""
        applyZoom(value)
        tellZoomChosen()
    }
    // The document draws its first pages only once their zoom is known: sent, and no fit
    // waiting for the page sizes (the thumbnail grid shows no pages to fit).
    function tellZoomChosen() {
        var model = rootLayout.thisModel
        if (model && (pendingFit === ""
                      || contentView.previewState === CommonConstants.previewStates.FSP))
            model.zoomChosen()
    }
    // Asking for a fit turns its mode on, also when the zoom has the fit's value already.
    function chooseFit(button, other, mode) {
        button.checked = true
        other.checked = false
        contentView.setZoomMode(mode)
    }
    function fitWidth() {
        chooseFit(fitWidthButton, fitHeightButton, modes.FitToWidth)
        fitOrWait("width", fitWidthValue())
    }
    function fitHeight() {
        chooseFit(fitHeightButton, fitWidthButton, modes.FitToHeight)
        fitOrWait("height", fitHeightValue())
    }
    function refit() {
        if (fitWidthButton.checked)
            fitWidth()
        else if (fitHeightButton.checked)
            fitHeight()
    }
    function fitButtonClicked(button, fit, type) {
        if (button.checked) {
            contentView.focusPages()
            fit()
        } else {
            contentView.setZoomMode(modes.FreeSize)
        }
        StatisticsHelper.trackFitTo("TOOLBAR", type)
    }
    // With its own document: another tab may be current by the time this one refits.
    function sendZoom() {
        toolbarHandler.onContentZoomChanged(zoomValue, rootLayout.thisFilePath)
        tellZoomChosen()
    }
    // A view made anew for a tab shown again takes its document's zoom back without zooming.
    property bool restoringZoom: false
    function restoreZoom(value) {
        restoringZoom = true
        zoomValue = value
        fitWidthButton.checked = contentView.zoomMode === modes.FitToWidth
        fitHeightButton.checked = contentView.zoomMode === modes.FitToHeight
        restoringZoom = false
    }

    // Hidden fit buttons keep their room: the zoom buttons stay where they were.
    width: 209
    height: CommonConstants.toolbarButtonHeight

    onZoomValueChanged: {
        if (restoringZoom)
            return
        var state = ZoomRules.stateFor(zoomValue, fitWidthValue(), fitHeightValue())
        fitWidthButton.checked = state.fitWidth
        fitHeightButton.checked = state.fitHeight
        contentView.setZoomMode(state.mode)
        guiLogsController.logDebug("Zoom value: " + zoomValue)
        if (contentView.pagesView)
            contentView.pagesView.zoomKeepingAnchor(sendZoom)
        else
            sendZoom()
    }

    Connections {
        target: contentView
        function onDocumentZoomIn() { zoomItem.stepZoom(true) }
        function onDocumentZoomOut() { zoomItem.stepZoom(false) }
        function onFitToWidth() { zoomItem.fitWidth() }
        function onFitToHeight() { zoomItem.fitHeight() }
        function onActualSizeRequested() { zoomItem.applyZoom(100) }
        function onIsActiveChanged() {
            if (contentView.isActive)
                zoomItem.refit()
        }
        function onPreviewStateChanged() { zoomItem.tellZoomChosen() }
        function onViewModeChanged() {
            if (contentView.previewState !== CommonConstants.previewStates.FSP
                    && fitWidthButton.checked)
                zoomItem.fitWidth()
        }
        function onSideBarStateChanged() {
            if (contentView.sideBarState === CommonConstants.sideBarStates.TextSideBar
                    && fitWidthButton.checked) {
                fitWidthButton.checked = false
                contentView.setZoomMode(zoomItem.modes.FreeSize)
            }
            // The page view takes its new width after this change has been handled.
            Qt.callLater(zoomItem.refit)
        }
    }
    Connections {
        target: contentView.pagesView
        ignoreUnknownSignals: true
        function onMeasured() {
            if (zoomItem.pendingFit === "width")
                zoomItem.fitWidth()
            else if (zoomItem.pendingFit === "height")
                zoomItem.fitHeight()
        }
        function onPageSizesChanged() { zoomItem.refit() }
        function onRequestZoomIn() { zoomItem.stepZoom(true) }
        function onRequestZoomOut() { zoomItem.stepZoom(false) }
    }
    Connections {
        target: rootLayout
        function onContentViewOpened() { zoomItem.sendZoom() }
    }

    // Window resizes refit after a pause; one refit is pending at a time and runs only the fit
    // that asked for it.
    Timer {
        id: refitTimer
        property string fit: ""
        interval: 300
        onTriggered: {
            if (fit === "width" && fitWidthButton.checked)
                zoomItem.fitWidth()
            else if (fit === "height" && fitHeightButton.checked)
                zoomItem.fitHeight()
        }
    }
    function requestRefit(fit, checked) {
        if (!checked || !contentView.isActive || refitTimer.running)
            return
        refitTimer.fit = fit
        refitTimer.start()
    }
    Connections {
        target: applicationRoot
        function onWidthChanged() { zoomItem.requestRefit("width", fitWidthButton.checked) }
        function onHeightChanged() { zoomItem.requestRefit("height", fitHeightButton.checked) }
    }

    ToolbarButton {
        id: fitWidthButton
        objectName: "fitWidthButton"
        visible: !zoomItem.buttonsHidden
        resSource: "fitWidth"
        checkable: true
        text: zoomItem.tr(QT_TR_NOOP("Fit width"))
        onClicked: zoomItem.fitButtonClicked(fitWidthButton, zoomItem.fitWidth, "WIDTH")
    }
    ToolbarButton {
        id: fitHeightButton
        objectName: "fitHeightButton"
        x: fitWidthButton.width + CommonConstants.spaceBetweenButtons
        visible: !zoomItem.buttonsHidden
        resSource: "fitHeight"
        checkable: true
        text: zoomItem.tr(QT_TR_NOOP("Fit height"))
        onClicked: zoomItem.fitButtonClicked(fitHeightButton, zoomItem.fitHeight, "HEIGHT")
    }
    ToolbarButton {
        id: zoomOutButton
        objectName: "zoomOutButton"
        x: fitHeightButton.x + fitHeightButton.width + zoomItem.gap
        resSource: "zoomOut"
        text: zoomItem.tr(QT_TR_NOOP("Zoom out")) + zoomItem.shortcut(StandardKey.ZoomOut)
        onClicked: zoomItem.stepZoom(false)
    }
    Image {
        id: partition
        x: zoomOutButton.x + zoomOutButton.width
        source: zoomOutButton.hovered || zoomInButton.hovered ? "qrc:/res/zoomPartition_hover.png"
                                                              : "qrc:/res/zoomPartition_normal.png"
    }
    ToolbarButton {
        id: zoomInButton
        objectName: "zoomInButton"
        x: partition.x + 1
        resSource: "zoomIn"
        text: zoomItem.tr(QT_TR_NOOP("Zoom in")) + zoomItem.shortcut(StandardKey.ZoomIn)
        onClicked: zoomItem.stepZoom(true)
    }
    ZoomCombo {
        id: combo
        objectName: "zoomCombo"
        anchors.right: parent.right
        zoomValue: zoomItem.zoomValue
        buttonsHidden: zoomItem.buttonsHidden
        fitWidthChecked: fitWidthButton.checked
        fitHeightChecked: fitHeightButton.checked
        onZoomAccepted: zoomItem.applyZoom(value)
        onFocusReturned: contentView.focusPages()
        onCommandChosen: {
            if (entry === ZoomRules.fitHeightEntry)
                zoomItem.fitHeight()
            else if (entry === ZoomRules.fitWidthEntry)
                zoomItem.fitWidth()
            else
                applicationRoot.enterPresentationMode()
        }
    }
}
