import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../commonElements"
import "../js/ConvertRules.js" as ConvertRules
import "../js/Dialogs.js" as Dialogs

// The files of a conversion job, numbered in the order they were added. Each file is checked
// by the conversion controller before it is listed.
Rectangle {
    id: fileList

    // The source format the window shows now ("" while it has none).
    property string currentSource: ""
    // Parent of the messages about refused files.
    property var dialogParent: null
    // Files handed to the controller for checking, in the order asked (the order it answers in).
    property var __checks: []
    property int checksPending: 0

    // The source name both format lists are to be set from ("" for the start state).
    signal formatsDecided(string source)
    signal fileRemoved()
    // A checked file joined the list.
    signal fileAdded()

    // The files join the list once checked, in their order.
    function addItems(urls) {
        var accepted = ConvertRules.convertibleUrls(urls)
        if (accepted.length === 0 && checksPending === 0)
            updateExtensions()
        for (var i = 0; i < accepted.length; ++i) {
            __checks.push(String(accepted[i]))
            ++checksPending
            convertationController.checkFile(accepted[i])
        }
    }
    function takeCheck(url, check) {
        if (__checks.length === 0 || __checks[0] !== String(url))
            return  // asked for by an earlier window
        __checks.shift()
        --checksPending
        if (check === 2) {
            Dialogs.message(dialogParent, {
                iconVisible: false,
                visibleButtons: "Ok",
                errorMessage: qsTr("Cannot add file: %1.\nFile possibly may be broken.")
                              .arg(fileUtils.getFileName(url)) + localizationController.localeChanged
            })
        } else if (check !== 3) {
            files.append({
                id: files.count + 1,
                fileName: fileUtils.getFileName(url),
                fileSize: fileUtils.getFileSizeInKb(url),
                mergeFileUrl: String(url)
            })
            setVisibility(true)
            fileAdded()
        }
        if (checksPending === 0)
            updateExtensions()
    }
    function removeItem(index) {
        for (var i = index + 1; i < files.count; ++i)
            files.setProperty(i, "id", i)
        files.remove(index)
        if (files.count === 0) {
            setVisibility(false)
            updateExtensions()
        }
        fileRemoved()
    }
    function updateExtensions() {
        var source = ConvertRules.sourceForFiles(getFilesForConvertation(), currentSource)
        if (source !== null)
            formatsDecided(source)
    }
    function getFilesForConvertation() {
        var urls = []
        for (var i = 0; i < files.count; ++i)
            urls.push(files.get(i).mergeFileUrl)
        return urls
    }
    function getFileListSize() { return files.count }
    function clear() {
        files.clear()
        __checks = []
        checksPending = 0
        setVisibility(false)
    }
    function setVisibility(shown) { visible = shown }

    visible: false
    color: "#f3f2f5"
    radius: 12

    ListModel { id: files }

    Connections {
        target: convertationController
        function onFileChecked(filePath, result) { fileList.takeCheck(filePath, result) }
    }

    ListView {
        id: listView
        objectName: "convertFilesListView"
        anchors.fill: parent
        anchors.margins: 16
        clip: true
        spacing: 8
        model: files
        C2.ScrollBar.vertical: C2.ScrollBar {
            width: 10
            contentItem: Rectangle {
                radius: 5
                color: "#c5c4c7"
                visible: listView.contentHeight > listView.height
            }
        }
        delegate: Item {
            id: entryItem
            width: 746
            height: 52
            Rectangle {
                id: card
                anchors.fill: parent
                radius: 5
                color: "white"
            }
            Rectangle {
                anchors.fill: card
                anchors.topMargin: 2
                z: -1
                radius: 5
                color: "#1e000000"
            }
            Text {
                x: 16
                y: (entryItem.height - height) / 2
                font.family: "Verdana"
                font.pixelSize: 13
                font.bold: true
                text: model.id + "."
            }
            Text {
                x: 48
                y: 9
                width: 600
                elide: Text.ElideMiddle
                font.family: "Verdana"
                font.pixelSize: 12
                font.bold: true
                text: model.fileName
            }
            Text {
                x: 48
                y: 28
                font.family: "Verdana"
                font.pixelSize: 11
                color: "#1377ff"
                objectName: "fileSizeText"
                // Whole kilobytes: a small file is less than one, not none.
                text: (model.fileSize > 0 ? qsTr("%1 kB").arg(model.fileSize) : qsTr("< 1 kB"))
                      + localizationController.localeChanged
            }
            ImageButton {
                objectName: "deleteItemButton"
                x: entryItem.width - width - 16
                y: (entryItem.height - height) / 2
                width: 19
                height: 19
                resSource: "convertWindowDeleteItemButton"
                onClicked: fileList.removeItem(index)
            }
        }
    }
}
