import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/ContentHelper.js" as ContentHelper
import "../js/Dialogs.js" as Dialogs
import "../js/StatisticsHelper.js" as StatisticsHelper
import "../js/ToolbarLayout.js" as ToolbarLayout

// The edit-mode bar: add an image, add text, add a signature.
Rectangle {
    id: subToolbar

    readonly property bool isTextInButtonsHide: ToolbarLayout.subToolbarTextsHidden(applicationRoot.width)
    readonly property int gap: isTextInButtonsHide ? 60 : 0
    readonly property var pageModel: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null
    readonly property Item pagesView: contentView.pagesView

    function tr(text) { return qsTr(text) + localizationController.localeChanged }

    function prepareForNewObject() {
        pagesView.deselectObjects()
        contentView.focusPages()
        pageModel.applyChangesToPdf()
    }

    // Selects the new image object's control and leaves add-text mode for edit mode.
    function showNewImage(imageId) {
        var control = pagesView.createImageControlComponent(pagesView.getCurrentPageItemInstance(),
                                                            imageId)
        if (control && control.select)
            control.select()
        rootLayout.isAddTextModeEnabled = false
        rootLayout.isEdit = true
    }

    function addImage(url, sourceType) {
        guiLogsController.logDebug("Attempt to add image from: " + sourceType)
        pageModel.applyChangesToPdf()
        settingsController.getFoldersSettings().setImagesFolder(url)
        var center = ContentHelper.getCurrentPageVisibleAreaCenter(pagesView)
        var imageId = pageModel.addImage(pagesView.currentIndex, url, center.x, center.y)
        if (imageId === -1)
            return
        showNewImage(imageId)
        StatisticsHelper.trackAddImage(sourceType)
    }

    function openAddImageDialog(sourceType) {
        contentView.focusPages()
        var dialog = Dialogs.fileDialog(applicationRoot, { modality: Qt.WindowModal })
        dialog.setModeOpenFile()
        dialog.setAddImageFilesSettings()
        dialog.onAcceptedHandler = function(url) { subToolbar.addImage(url, sourceType) }
        dialog.open()
    }

    function changeAddTextMode() {
        prepareForNewObject()
        rootLayout.isAddTextModeEnabled = !rootLayout.isAddTextModeEnabled
        if (rootLayout.isAddTextModeEnabled)
            rootLayout.isEdit = true
    }

    function openAddSignature() {
        prepareForNewObject()
        var center = ContentHelper.getCurrentPageVisibleAreaCenter(pagesView)
        modelController.requestAddSignature(pagesView.currentIndex, center.x, center.y)
    }

    height: 36
    color: "#262D3B"

    Connections {
        target: modelController
        ignoreUnknownSignals: true
        function onSignatureAdded(pageIndex, signatureId) {
            if (!contentView.isActive)
                return
            subToolbar.showNewImage(signatureId)
            StatisticsHelper.trackAddImage("SIGN_DRAW")
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: "#455d7c"
    }

    Row {
        x: ToolbarLayout.subToolbarRowX(subToolbar.width,
                                        [imageButton.width, textButton.width, signatureButton.width],
                                        subToolbar.gap,
                                        contentView.sideBarState === CommonConstants.sideBarStates.Disabled
                                        ? 0 : contentView.sideBarWidth)
        y: 5
        spacing: subToolbar.gap

        ToolbarButton {
            id: imageButton
            objectName: "addImageButtonSubToolbar"
            width: subToolbar.isTextInButtonsHide ? CommonConstants.subToolbarIconWidth
                                                  : CommonConstants.subToolbarImageButtonWidth
            height: CommonConstants.subToolbarImageButtonHeight
            resSource: "addImage"
            buttonText: subToolbar.isTextInButtonsHide ? "" : name
            text: subToolbar.isTextInButtonsHide ? name : ""
            readonly property string name: subToolbar.tr(QT_TR_NOOP("Image"))
            onClicked: subToolbar.openAddImageDialog("TOOLBAR")
        }
        ToolbarButton {
            id: textButton
            objectName: "addTextButtonSubToolbar"
            readonly property string name: subToolbar.tr(QT_TR_NOOP("Text"))
            width: subToolbar.isTextInButtonsHide ? CommonConstants.subToolbarIconWidth
                                                  : CommonConstants.subToolbarTextAndSignButtonWidth
            height: CommonConstants.subToolbarTextAndSignButtonHeight
            resSource: rootLayout.isAddTextModeEnabled ? "addTextModeEnabled" : "addTextModeDisabled"
            textColor: rootLayout.isAddTextModeEnabled ? "#62adfc" : "#c1cfd9"
            buttonText: subToolbar.isTextInButtonsHide ? "" : name
            text: subToolbar.isTextInButtonsHide ? name : ""
            onClicked: subToolbar.changeAddTextMode()
        }
        ToolbarButton {
            id: signatureButton
            objectName: "addSignatureButtonSubToolbar"
            readonly property string name: subToolbar.tr(QT_TR_NOOP("Signature"))
            width: subToolbar.isTextInButtonsHide ? CommonConstants.subToolbarIconWidth
                                                  : CommonConstants.subToolbarTextAndSignButtonWidth
            height: CommonConstants.subToolbarTextAndSignButtonHeight
            resSource: "addSignature"
            buttonText: subToolbar.isTextInButtonsHide ? "" : name
            text: subToolbar.isTextInButtonsHide ? name : ""
            onClicked: subToolbar.openAddSignature()
        }
    }
}
