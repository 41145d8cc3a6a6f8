import QtQuick 2.15
import QtQuick.Window 2.15
import "../commonElements"
import "../js/Dialogs.js" as Dialogs

// Follows one conversion job: its phases, its errors one by one, and finally the button that
// opens the converted documents or shows the results in the file manager.
Window {
    id: progressWindow
    objectName: "convertProgressWindow"

    property var convertWindow: null
    property bool isConvertationFinished: false
    property bool alreadyInCallback: false
    property var fileListToOpen: []
    property int filesCount: 0
    property var filesInConvertationProgress: []
    property var filesInDownloadProgress: []
    // "ConvertationStarted", "FileConvertationProgress", "HeavyFileDownloadProgress",
    // "FileDownloadProgress" or "FileConverted".
    property string status: "ConvertationStarted"
    // The controller has taken the job up; until then it does not report it as in progress.
    property bool jobAnswered: false
    readonly property bool resultIsPdf: fileListToOpen.length > 0
                                        && fileUtils.fileExtension(fileListToOpen[0]).toLowerCase() === "pdf"

    function statusText(key) {
        switch (key) {
        case "FileConvertationProgress": return qsTr("FileConvertationProgress")
        case "HeavyFileDownloadProgress": return qsTr("HeavyFileDownloadProgress")
        case "FileDownloadProgress": return qsTr("FileDownloadProgress")
        case "FileConverted": return qsTr("FileConverted")
        default: return qsTr("ConvertationStarted")
        }
    }

    function jobRunning() {
        return convertationController.convertationInProgress() || !jobAnswered
    }
    // Counts the first report of each file; true when the last expected file has reported.
    function countFile(list, file) {
        jobAnswered = true
        var key = String(file)
        if (list.indexOf(key) >= 0)
            return false
        list.push(key)
        return list.length === filesCount
    }
    function addResults(results) {
        jobAnswered = true
        var all = fileListToOpen.slice()
        for (var i = 0; i < results.length; ++i)
            all.push(String(results[i]))
        fileListToOpen = all
    }
    function finishWhenDone() {
        if (jobRunning() || alreadyInCallback)
            return
        heavyTimer.stop()
        finish()
    }
    function finish() {
        isConvertationFinished = true
        status = "FileConverted"
        alreadyInCallback = false
    }

    function showMessage(text, onClosed) {
        var dialog = Dialogs.message(progressWindow.visible ? progressWindow : convertWindow, {
            iconVisible: false,
            visibleButtons: "Ok",
            errorMessage: text,
            okHandler: onClosed
        })
        // Closing the message by its frame counts as Ok, so the job never waits on it.
        if (dialog)
            dialog.closing.connect(onClosed)
        return dialog
    }
    function onFileFailed(text) {
        jobAnswered = true
        filesCount = filesCount - 1
        alreadyInCallback = true
        heavyTimer.stop()
        showMessage(text, function() {
            if (jobRunning()) {
                alreadyInCallback = false
            } else if (fileListToOpen.length === 0) {
                alreadyInCallback = false
                closeProgress()
            } else {
                finish()
            }
        })
    }
    function onJobFailed(text) {
        jobAnswered = true
        heavyTimer.stop()
        if (convertWindow)
            convertWindow.isConvertationRunning = false
        progressWindow.visible = false
        showMessage(text, closeProgress)
    }

    function openResults() {
        if (resultIsPdf)
            modelController.openDocuments({ urls: fileListToOpen })
        else
            fileUtils.openFilesInFileManager(fileListToOpen)
        fileListToOpen = []
        closeProgress()
        if (convertWindow)
            convertWindow.close()
    }
    function closeByButton() {
        if (!isConvertationFinished && jobRunning()) {
            Dialogs.message(progressWindow, {
                iconVisible: false,
                visibleButtons: "OkCancel",
                errorMessage: qsTr("Are you sure to cancel convertation?") + localizationController.localeChanged,
                okButtonTextGetter: function() { return qsTr("Abort convertation") + localizationController.localeChanged },
                cancelButtonTextGetter: function() { return qsTr("Continue convertation") + localizationController.localeChanged },
                okHandler: function() {
                    convertationController.cancelConvertation()
                    closeProgress()
                }
            })
            return
        }
        closeProgress()
        if (convertWindow)
            convertWindow.close()
    }
    // Closing by the window manager: a running job is cancelled without asking, as the user
    // closed its window on purpose.
    function closeByWindowManager() {
        if (!isConvertationFinished && jobRunning()) {
            convertationController.cancelConvertation()
            closeProgress()
            return
        }
        closeByButton()
    }
    function closeProgress() {
        heavyTimer.stop()
        if (convertWindow)
            convertWindow.isConvertationRunning = false
        progressWindow.visible = false
        progressWindow.destroy()
    }

    flags: Qt.Window | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    transientParent: convertWindow
    visible: true
    width: 300
    height: 180
    x: convertWindow ? convertWindow.x + (convertWindow.width - width) / 2 : 0
    y: convertWindow ? convertWindow.y + (convertWindow.height - height) / 2 : 0
    color: "white"
    title: qsTr("Convert files") + localizationController.localeChanged
    onClosing: {
        close.accepted = false
        closeByWindowManager()
    }

    Shortcut {
        sequence: "Esc"
        onActivated: progressWindow.closeByButton()
    }

    Timer {
        id: heavyTimer
        interval: 120000
        onTriggered: progressWindow.status = "HeavyFileDownloadProgress"
    }

    Connections {
        target: convertationController
        function onConvertationStarted(file) { progressWindow.jobAnswered = true }
        function onFileConvertationProgress(file, percent) {
            if (progressWindow.countFile(progressWindow.filesInConvertationProgress, file)) {
                progressWindow.status = "FileConvertationProgress"
                heavyTimer.start()
            }
        }
        function onFileDownloadProgress(file, percent) {
            if (progressWindow.countFile(progressWindow.filesInDownloadProgress, file)) {
                heavyTimer.stop()
                progressWindow.status = "FileDownloadProgress"
            }
        }
        function onConvertationFinished(originalFile, resultFile) {
            progressWindow.addResults([resultFile])
            progressWindow.finishWhenDone()
        }
        function onImageConvertationFinished(originalFile, resultFiles) {
            progressWindow.addResults(resultFiles)
            progressWindow.finishWhenDone()
        }
        function onMergeFinished(resultFile) {
            progressWindow.addResults([resultFile])
            if (progressWindow.jobRunning())
                return
            heavyTimer.stop()
            progressWindow.finish()
        }
        function onFailed(file) {
            progressWindow.onFileFailed(qsTr("Convertation of %1 failed").arg(fileUtils.getFileName(file))
                                        + localizationController.localeChanged)
        }
        function onFileInvalidOrEncrypted(file) {
            progressWindow.onFileFailed(qsTr("Invalid extension for convertation %1 failed.\nFile encrypted or invalid.")
                                        .arg(fileUtils.getFileName(file)) + localizationController.localeChanged)
        }
        function onInvalidExtention() {
            progressWindow.onJobFailed(qsTr("Invalid extension for convertation") + localizationController.localeChanged)
        }
        function onConvertServiceUnavailable() {
            progressWindow.onJobFailed(qsTr("Service not available now.") + localizationController.localeChanged)
        }
        function onFailedToMergeFiles(files) {
            progressWindow.onJobFailed(qsTr("Failed to merge files.") + localizationController.localeChanged)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#4f9ff6"
    }

    Item {
        x: 132
        y: 24
        width: 36
        height: 36
        KestrixLogoLoader {
            visible: !progressWindow.isConvertationFinished
            circleWidth: 13
            circleHeight: 13
            distanceBetweenCircles: 10
        }
        Image {
            anchors.fill: parent
            visible: progressWindow.isConvertationFinished
            source: "qrc:/res/convertWindowFinishedIcon.png"
        }
    }

    Text {
        objectName: "progressStatus"
        y: 84
        width: progressWindow.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: "Verdana"
        font.pixelSize: 13
        color: "#5c647e"
        text: progressWindow.statusText(progressWindow.status) + localizationController.localeChanged
    }

    WindowActionButton {
        objectName: "openResultsButton"
        x: (progressWindow.width - width) / 2
        y: progressWindow.height - height - 24
        visible: progressWindow.isConvertationFinished
        backgroundSource: "convertWindowBlueButton"
        text: (progressWindow.resultIsPdf ? qsTr("Open file") : qsTr("Open folder"))
              + localizationController.localeChanged
        onClicked: progressWindow.openResults()
    }

    ImageButton {
        objectName: "progressCloseButton"
        x: progressWindow.width - width - 12
        y: 12
        width: 10
        height: 10
        resSource: "convertWindowCloseWindowButton"
        onClicked: progressWindow.closeByButton()
    }
}
