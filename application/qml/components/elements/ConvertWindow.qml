import QtQuick 2.15
import QtQuick.Window 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/ConvertRules.js" as ConvertRules
import "../js/Dialogs.js" as Dialogs
import "../js/DocumentsBarHelper.js" as DocumentsBarHelper

// The conversion window: files come in by drop or file dialog, the format lists say what they
// become, and Convert hands the job to the conversion controller under a progress window.
Window {
    id: convertWindow
    objectName: "convertWindow"

    // The main window, dimmed while this window is open.
    property var hostWindow: null
    // A copy of the current document the window was given; the window deletes it when it closes.
    property string temporaryCopy: ""
    property bool isMergeFiles: false
    property real bright: 0.0
    property bool isConvertationRunning: false
    property string addingMethod: ""
    property int fileCount: 0
    readonly property bool hasFiles: fileCount > 0
    property var progressWindow: null
    property bool closed: false

    function sourceText(name) {
        if (name === "")
            return qsTr("Select source converting formats") + localizationController.localeChanged
        if (name === ConvertRules.differentFormats)
            return qsTr("Different formats") + localizationController.localeChanged
        return name
    }
    function formatEntries(names) {
        return names.map(function(name) { return { text: sourceText(name), key: name } })
    }

    function setFromComboBoxText(text) {
        fromComboBox.text = sourceText(text)
        fromComboBox.currentIndex = fromComboBox.indexOfKey(text)
    }
    function fillTargets(targets) {
        toComboBox.entries = formatEntries(targets)
        toComboBox.currentIndex = -1
        toComboBox.text = qsTr("Сonvert to") + localizationController.localeChanged
        toComboBox.enabled = true
        if (targets.length === 1) {
            toComboBox.currentIndex = 0
            toComboBox.text = toComboBox.entries[0].text
            toComboBox.enabled = false
        }
    }
    function setToComboBoxText(text) {
        fillTargets(ConvertRules.targetsForSource(text))
    }
    function setFormatsFrom(source) {
        setFromComboBoxText(source)
        setToComboBoxText(source)
    }

    function addFiles(urls) {
        fileList.addItems(urls)
    }
    function updateFilesState() {
        fileCount = fileList.getFileListSize()
        if (fileCount < 2)
            isMergeFiles = false
    }
    function addFilesBy(method, urls) {
        addFiles(urls)
        if (addingMethod === "")
            addingMethod = method
    }
    function showFileDialog() {
        var dialog = Dialogs.fileDialog(convertWindow, {
            modality: Qt.WindowModal,
            title: qsTr("Open File") + localizationController.localeChanged
        })
        dialog.setModeOpenFiles()
        dialog.setFormat(fromComboBox.text.toLowerCase())
        return DocumentsBarHelper.showAddFileDialog(dialog, function(urls) {
            addFilesBy("BROWSE", urls)
        })
    }

    function setLight() { bright = 0.5 }
    function setNormal() { bright = 0.0 }
    function setWindowActive(active) {
        if (active)
            requestActivate()
    }

    function startConvertation() {
        var urls = fileList.getFilesForConvertation()
        if (urls.length === 0)
            return
        var folder = guiController.getConvertDestDirFromOpenDialog(
                    fileUtils.getDirectoryByFilePath(urls[0]))
        if (String(folder) === "")
            return
        isConvertationRunning = true
        convertationStatisticsController.setAddingMethod(addingMethod)
        convertationStatisticsController.setFromFormat(fromComboBox.text)
        convertationStatisticsController.setToFormat(toComboBox.currentKey)
        convertationStatisticsController.setMergeFilesChecked(isMergeFiles)
        progressWindow = Dialogs.create("qrc:/components/elements/ConvertProgressWindow.qml",
                                        convertWindow, {
                                            convertWindow: convertWindow,
                                            filesCount: isMergeFiles ? 1 : urls.length
                                        })
        convertationController.convertFiles(urls, toComboBox.currentKey, folder, isMergeFiles)
    }

    // The close button reports the closing; the window's own close request does not.
    function closeByButton() {
        convertationStatisticsController.trackCloseConvertWindow()
        close()
    }
    function finishClosing() {
        if (closed)
            return
        closed = true
        // However the window goes, a job it started goes with it, its progress window too.
        if (convertationController.convertationInProgress())
            convertationController.cancelConvertation()
        if (progressWindow)
            progressWindow.closeProgress()
        fileList.clear()
        convertationController.clear()
        if (temporaryCopy !== "")
            modelController.removeTempDoc(temporaryCopy)
        if (hostWindow)
            hostWindow.setLight()
        convertWindow.destroy()
    }

    flags: Qt.Window | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    visible: true
    width: CommonConstants.convertWindowWidth
    height: CommonConstants.convertWindowHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    // No title bar shows it, but task switchers and screen readers name the window by it.
    title: qsTr("Convert files") + localizationController.localeChanged
    color: "white"
    onClosing: finishClosing()
    // Over the middle of the main window; the window manager may still move it.
    x: hostWindow ? hostWindow.x + (hostWindow.width - width) / 2 : 0
    y: hostWindow ? hostWindow.y + (hostWindow.height - height) / 2 : 0

    Component.onCompleted: {
        fromComboBox.entries = formatEntries(ConvertRules.sourceNames())
        setFromComboBoxText("")
        setToComboBoxText("")
    }

    WindowDragArea { targetWindow: convertWindow }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#4f9ff6"
    }

    ImageButton {
        objectName: "convertCloseButton"
        x: convertWindow.width - width - 16
        y: 16
        width: 14
        height: 14
        resSource: "convertWindowCloseWindowButton"
        enabled: !convertWindow.isConvertationRunning
        onClicked: convertWindow.closeByButton()
    }

    // Everything below the format lists, dimmed while a list is open.
    Item {
        id: content
        anchors.fill: parent
        enabled: convertWindow.bright === 0 && !convertWindow.isConvertationRunning

        Image {
            x: 28
            y: 117
            width: convertWindow.width - 56
            height: convertWindow.height - 117 - 28
            visible: !convertWindow.hasFiles
            source: "qrc:/res/convertWindowBorder_normal.png"
        }
        Text {
            x: (convertWindow.width - width) / 2
            y: 117 + 172
            visible: !convertWindow.hasFiles
            font.family: "Verdana"
            font.pixelSize: 13
            color: enabled ? "#5c647e" : "#e7e8ec"
            text: qsTr("Drop file there or") + localizationController.localeChanged
        }

        DropArea {
            id: dropArea
            objectName: "convertDropArea"
            x: 28
            y: 117
            width: convertWindow.width - 56
            height: convertWindow.height - 117 - 28
            signal showFileDialog()
            onEntered: drag.accepted = drag.hasUrls && ConvertRules.acceptsDrop(drag.urls)
            onDropped: {
                if (!drop.hasUrls)
                    return
                convertWindow.addFilesBy("DRAG", drop.urls)
                drop.accept()
            }
            onShowFileDialog: convertWindow.showFileDialog()
        }

        ConvertFilesList {
            id: fileList
            objectName: "convertFilesList"
            x: 30
            y: 119
            width: convertWindow.width - 60
            height: convertWindow.height - 119 - 82
            dialogParent: convertWindow
            currentSource: fromComboBox.currentKey
            onFormatsDecided: convertWindow.setFormatsFrom(source)
            onFileAdded: convertWindow.updateFilesState()
            onFileRemoved: {
                convertWindow.updateFilesState()
                if (!convertWindow.hasFiles)
                    convertWindow.setFormatsFrom("")
            }
        }

        WindowActionButton {
            objectName: "selectFileButton"
            x: convertWindow.hasFiles ? 28 + dropArea.width - 176 - width : 28 + dropArea.width - 311 - width
            y: convertWindow.hasFiles ? 117 + 388 : 117 + 204
            backgroundSource: convertWindow.hasFiles ? "convertWindowWhiteButton" : "convertWindowBlueButton"
            textColors: convertWindow.hasFiles ? ["#5c647e", "#5c647e", "#5c647e", "#BBBFC9"]
                                               : ["#ffffff", "#ffffff", "#ffffff", "#ffffff"]
            text: qsTr("Select file") + localizationController.localeChanged
            onClicked: dropArea.showFileDialog()
        }

        Row {
            id: mergeRow
            x: 30
            y: fileList.y + fileList.height + 33
            spacing: 8
            visible: convertWindow.hasFiles
            enabled: convertWindow.fileCount > 1
            Image {
                id: mergeCheck
                objectName: "mergeCheckBox"
                width: 18
                height: 18
                opacity: mergeRow.enabled ? 1 : 0.4
                source: convertWindow.isMergeFiles ? "qrc:/res/convertWindowCheckBoxChecked.png"
                                                   : "qrc:/res/convertWindowCheckBox.png"
                MouseArea {
                    anchors.fill: parent
                    onClicked: convertWindow.isMergeFiles = !convertWindow.isMergeFiles
                }
            }
            Text {
                y: (mergeCheck.height - height) / 2
                font.family: "Verdana"
                font.pixelSize: 13
                color: mergeRow.enabled ? "#000000" : "#BBBFC9"
                text: qsTr("Merge files") + localizationController.localeChanged
            }
        }

        WindowActionButton {
            objectName: "convertButton"
            x: 648
            y: 505
            visible: convertWindow.hasFiles
            enabled: toComboBox.currentKey !== "" && fileList.checksPending === 0
            backgroundSource: "convertWindowBlueButton"
            text: qsTr("Convert") + localizationController.localeChanged
            onClicked: convertWindow.startConvertation()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: convertWindow.bright
    }

    ConvertComboBox {
        id: fromComboBox
        objectName: "fromComboBox"
        x: 22
        y: 40
        enabled: !convertWindow.hasFiles && !convertWindow.isConvertationRunning
        onOpenedChanged: opened ? convertWindow.setLight() : convertWindow.setNormal()
        onDataChanged: convertWindow.fillTargets(
                           CommonConstants.convertToSupportedFormats[currentKey] || [])
    }
    Image {
        x: fromComboBox.x + fromComboBox.width + 36
        y: fromComboBox.y + 22
        source: "qrc:/res/convertWindowLine.png"
    }
    ConvertComboBox {
        id: toComboBox
        objectName: "toComboBox"
        x: 480
        y: 40
        onOpenedChanged: opened ? convertWindow.setLight() : convertWindow.setNormal()
        onDataChanged: {
            var source = ConvertRules.sourceForTarget(currentKey, fromComboBox.currentKey)
            if (source !== null)
                convertWindow.setFromComboBoxText(source)
        }
    }

    // The window stays dark while a job runs under its progress window.
    Rectangle {
        anchors.fill: parent
        visible: convertWindow.isConvertationRunning
        color: "black"
        opacity: 0.4
        MouseArea { anchors.fill: parent }
    }
}
