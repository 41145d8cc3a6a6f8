import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/Dialogs.js" as Dialogs
import "../js/DocumentsBarHelper.js" as DocumentsBarHelper
import "../js/FileDrop.js" as FileDrop
import "../js/MergeRules.js" as MergeRules

// The merge window: PDF documents and images in an order the user arranges, handed to the
// document model, which makes one new document of them.
Window {
    id: mergeWindow
    objectName: "mergeWindow"

    // The main window, dimmed while this window is open.
    property var hostWindow: null
    property bool closed: false
    readonly property alias fileList: mergeList

    function clearMergeList() { mergeList.clearModel() }
    function addDocToMerge(path, isTempDoc, destMergePath) {
        if (isTempDoc)
            mergeList.__tempDocPath = String(path)
        if (String(destMergePath) !== "")
            mergeList.destMergePath = String(destMergePath)
        mergeList.addItems([path])
    }
    // The list shows once it has a file: a refused file leaves the window as it was.
    function showFileList() {
        if (mergeList.count > 0)
            pages.currentIndex = 1
    }
    function addFiles(urls) { mergeList.addItems(urls) }
    function showAddFilesDialog() {
        mergeList.trackBrowseMethod()
        return DocumentsBarHelper.showAddMergeFileDialog(mergeWindow)
    }
    function combine() { mergeList.mergeFiles() }
    // The merge is done once it answers: the window goes, and the files left out are told over
    // the main window, where the merged document is.
    function showMergeOutcome(failures) {
        close()
        if (failures.length === 0)
            return
        var lines = failures.map(function(failure) {
            return fileUtils.getFileName(failure.url) + ": " + failure.reason
        })
        Dialogs.message(hostWindow, {
            objectName: "mergeFailuresDialog",
            iconVisible: false,
            visibleButtons: "Ok",
            errorMessage: qsTr("These files could not be merged:") + localizationController.localeChanged
                          + "\n" + lines.join("\n")
        })
    }
    function closeByButton() {
        mergeList.removeTempDoc()
        mergeList.clearModel()
        close()
    }
    function finishClosing() {
        if (closed)
            return
        closed = true
        // A copy not handed to a merge is ours to delete.
        mergeList.removeTempDoc()
        modelController.forgetCheckedFiles()
        if (hostWindow)
            hostWindow.setLight()
        mergeWindow.destroy()
    }

    flags: Qt.Window | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    visible: true
    width: CommonConstants.mergeWindowWidth
    height: CommonConstants.mergeWindowHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    // No title bar shows it, but task switchers and screen readers name the window by it.
    title: qsTr("Merge Files") + localizationController.localeChanged
    color: "white"
    // The merge under way uses the files of the list, the copy of the current document too.
    onClosing: function(close) {
        if (mergeList.merging)
            close.accepted = false
        else
            finishClosing()
    }
    // Over the middle of the main window; the window manager may still move it.
    x: hostWindow ? hostWindow.x + (hostWindow.width - width) / 2 : 0
    y: hostWindow ? hostWindow.y + (hostWindow.height - height) / 2 : 0

    Image {
        anchors.fill: parent
        source: "qrc:/res/merge-window-border.png"
    }

    WindowDragArea { targetWindow: mergeWindow }

    DropArea {
        objectName: "mergeWindowDropArea"
        anchors.fill: parent
        onEntered: drag.accepted = drag.hasUrls && FileDrop.openableUrls(drag.urls).length > 0
        onDropped: {
            mergeList.addItems(drop.urls)
            mergeList.trackDragMethod()
            drop.accept()
        }
    }

    StackLayout {
        id: pages
        objectName: "mergePages"
        x: 2
        y: 2
        width: mergeWindow.width - 4
        height: mergeWindow.height - 100
        currentIndex: 0

        Rectangle {
            color: "white"
            Image {
                id: dropPicture
                x: (pages.width - width) / 2
                width: 828
                height: 398
                fillMode: Image.PreserveAspectFit
                source: "qrc:/res/merge-drag-n-drop-image.png"
            }
            Text {
                anchors.top: dropPicture.bottom
                anchors.topMargin: 16
                width: pages.width
                horizontalAlignment: Text.AlignHCenter
                font.family: "Verdana"
                font.pixelSize: 16
                text: qsTr("Add files (PDF or image) by clicking the button or drag and drop here")
                      + localizationController.localeChanged
            }
        }
        Item {
            MergeFilesList {
                id: mergeList
                objectName: "mergeFilesList"
                x: 40
                y: 32
                width: pages.width - 80
                height: pages.height - 32
                dialogParent: mergeWindow
                onItemAdded: mergeWindow.showFileList()
                onMerged: mergeWindow.showMergeOutcome(failures)
                onNotifyMergeModelEmpty: {
                    mergeList.removeTempDoc()
                    mergeWindow.close()
                }
            }
        }
    }

    WindowActionButton {
        objectName: "addFilesButton"
        x: (mergeWindow.width - width) / 2
        y: pages.y + pages.height + 24
        outlined: true
        fillColors: ["#ffffff", "#0093ff", "#0b86e0", "#ffffff"]
        textColors: ["#4f9ff6", "#ffffff", "#ffffff", "#bbbfc9"]
        fontSize: 14
        iconSource: "mergeAddFiles"
        text: qsTr("Add files") + localizationController.localeChanged
        onClicked: mergeWindow.showAddFilesDialog()
    }

    WindowActionButton {
        objectName: "combineFilesButton"
        x: pages.x + pages.width - width - MergeRules.combineButtonRightMargin(mergeList.count)
        y: pages.y + pages.height + 24
        visible: pages.currentIndex === 1
        enabled: !mergeList.busy
        fontSize: 14
        iconSource: "mergeCombineFiles"
        text: qsTr("Combine Files") + localizationController.localeChanged
        onClicked: mergeWindow.combine()
    }

    ImageButton {
        objectName: "mergeCloseButton"
        x: mergeWindow.width - width - 16
        y: 16
        width: 16
        height: 16
        resSource: "mergeCloseWindow"
        enabled: !mergeList.merging
        onClicked: mergeWindow.closeByButton()
    }
}
