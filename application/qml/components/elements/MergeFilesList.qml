import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../commonElements"
import "../js/Dialogs.js" as Dialogs
import "../js/FileDrop.js" as FileDrop
import "../js/MergeRules.js" as MergeRules

// The files to merge, in merge order: added at the end or at a drop position, reordered by
// dragging, removed by their buttons. It also gathers what the merge reports to statistics.
Item {
    id: mergeList

    property string destMergePath: ""
    property string __addingMethods: ""
    property string __formats: ""
    property string __tempDocPath: ""
    property bool __wasShuffled: false
    // Parent of the messages about refused files.
    property var dialogParent: null
    readonly property int entryHeight: 54
    readonly property int count: entries.count
    // Where a drop or the dragged entry would go; -1 while nothing is dragged over the list.
    property int insertionIndex: -1
    property int draggedIndex: -1
    // Files handed to the registry for checking, in the order asked (the order it answers in),
    // each with the place its group of files goes to (-1: the end of the list).
    property var __checks: []
    property int checksPending: 0
    // The merge handed to the registry has not answered yet.
    property bool merging: false
    readonly property bool busy: checksPending > 0 || merging

    signal notifyMergeModelEmpty()
    // A checked file joined the list.
    signal itemAdded()
    // The merge asked for by mergeFiles ended; failures as it returns them.
    signal merged(var failures)

    function addItems(urls) {
        insertItems(-1, urls)
    }
    // The files that open join at index (-1: at the end) in their order once checked: a
    // protected file once its password is given; a file that cannot be opened is refused with
    // the reason.
    function insertItems(index, urls) {
        var openable = FileDrop.openableUrls(urls)
        var place = { at: index }
        for (var i = 0; i < openable.length; ++i) {
            __checks.push({ url: String(openable[i]), place: place })
            ++checksPending
            modelController.checkMergeFile(openable[i])
        }
    }
    function takeCheck(url, check) {
        if (__checks.length === 0 || __checks[0].url !== String(url))
            return  // asked for by an earlier window
        var place = __checks.shift().place
        --checksPending
        if (check.status === 2) {
            Dialogs.message(dialogParent, {
                iconVisible: false,
                visibleButtons: "Ok",
                errorMessage: qsTr("Cannot add file: %1.\n%2").arg(fileUtils.getFileName(url))
                              .arg(check.reason) + localizationController.localeChanged
            })
            return
        }
        if (check.status !== 0)
            return
        trackFormat(fileUtils.fileExtension(url))
        var entry = { mergeFileName: fileUtils.getFileName(url), mergeFileUrl: String(url) }
        if (place.at < 0) {
            entries.append(entry)
        } else {
            entries.insert(Math.min(place.at, entries.count), entry)
            ++place.at
        }
        itemAdded()
    }
    function removeItem(index) {
        entries.remove(index)
        if (entries.count === 0)
            notifyMergeModelEmpty()
    }
    function moveItem(from, to) {
        var target = MergeRules.movedIndex(from, to)
        if (target < 0)
            return
        entries.move(from, target, 1)
        trackShuffle()
    }
    // Deletes the copy of the current document this list was given, if any.
    function removeTempDoc() {
        if (__tempDocPath === "")
            return
        modelController.removeTempDoc(__tempDocPath)
        __tempDocPath = ""
    }
    function clearModel() {
        entries.clear()
        __checks = []
        checksPending = 0
        __addingMethods = ""
        __formats = ""
        __tempDocPath = ""
        __wasShuffled = false
    }
    function trackDragMethod() { __addingMethods += ",drag" }
    function trackBrowseMethod() { __addingMethods += ",browse" }
    function trackFormat(ext) { __formats += "," + ext }
    function trackShuffle() { __wasShuffled = true }
    function getItemsCount() { return entries.count }
    function urls() {
        var result = []
        for (var i = 0; i < entries.count; ++i)
            result.push(entries.get(i).mergeFileUrl)
        return result
    }
    // Hands the list to the registry; merged tells the files it could not merge, each as
    // { url, reason }. A copy of the current document is the registry's to delete only when
    // every file was merged.
    function mergeFiles() {
        if (merging)
            return
        statisticsController.trackMergeDocs(__addingMethods, __formats, __wasShuffled)
        merging = true
        modelController.mergeFiles(urls(), __tempDocPath, destMergePath)
    }
    function takeMergeOutcome(failures) {
        if (!merging)
            return
        merging = false
        if (failures.length === 0)
            clearModel()  // the registry deleted the copy
        merged(failures)
    }
    // The insertion index for a point of this item.
    function insertionIndexAt(y) {
        return MergeRules.insertionIndexAt(y + view.contentY, entryHeight, entries.count)
    }

    ListModel { id: entries }

    Connections {
        target: modelController
        function onMergeFileChecked(file, check) { mergeList.takeCheck(file, check) }
        function onFilesMerged(failures) { mergeList.takeMergeOutcome(failures) }
    }

    ListView {
        id: view
        objectName: "mergeListView"
        anchors.fill: parent
        clip: true
        model: entries
        boundsBehavior: Flickable.StopAtBounds
        interactive: true
        C2.ScrollBar.vertical: C2.ScrollBar {
            width: 11
            policy: C2.ScrollBar.AsNeeded
            background: Item {}
        }
        delegate: Item {
            id: entry
            readonly property bool dragged: index === mergeList.draggedIndex
            width: view.width - 11
            height: mergeList.entryHeight
            Rectangle {
                id: box
                anchors.fill: parent
                anchors.margins: 7
                color: "white"
                radius: 3
                border.width: 1
                border.color: "#4F9FF6"
                visible: !entry.dragged
                Text {
                    x: 16
                    y: (box.height - height) / 2
                    font.family: "Verdana"
                    font.pixelSize: 18
                    color: "#C1CBD4"
                    text: index + 1
                }
                Text {
                    id: nameText
                    x: 16 + 24 + 24
                    width: box.width - x - 48
                    y: (box.height - height) / 2
                    elide: Text.ElideMiddle
                    font.family: "Verdana"
                    font.pixelSize: 12
                    text: model.mergeFileName
                }
            }
            MouseArea {
                anchors.fill: parent
                drag.target: dragProxy
                drag.axis: Drag.YAxis
                preventStealing: true
                onPressed: {
                    dragProxy.text = model.mergeFileName
                    dragProxy.y = entry.y - view.contentY + 7
                }
                onPositionChanged: {
                    if (!drag.active)
                        return
                    mergeList.draggedIndex = index
                    mergeList.insertionIndex = mergeList.insertionIndexAt(
                                dragProxy.y + dragProxy.height / 2)
                }
                onReleased: {
                    var from = mergeList.draggedIndex, to = mergeList.insertionIndex
                    mergeList.draggedIndex = -1
                    mergeList.insertionIndex = -1
                    if (from >= 0 && to >= 0)
                        mergeList.moveItem(from, to)
                }
            }
            ImageButton {
                objectName: "removeFileButton"
                x: entry.width - width - 7 - 16
                y: (entry.height - height) / 2
                width: 12
                height: 12
                visible: !entry.dragged
                resSource: "mergeRemoveFile"
                onClicked: mergeList.removeItem(index)
            }
        }
    }

    Rectangle {
        id: dragProxy
        property alias text: proxyText.text
        x: 7
        width: proxyText.implicitWidth + 100
        height: mergeList.entryHeight - 14
        visible: mergeList.draggedIndex >= 0
        color: "skyblue"
        radius: 3
        Text {
            id: proxyText
            x: 50
            y: (dragProxy.height - height) / 2
            font.family: "Verdana"
            font.pixelSize: 12
        }
    }

    Rectangle {
        objectName: "insertionMarker"
        x: 7
        width: view.width - 25
        height: 2
        y: MergeRules.markerY(mergeList.insertionIndex, mergeList.entryHeight) - view.contentY - 1
        visible: mergeList.insertionIndex >= 0
        color: "#4F9FF6"
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag.accepted = drag.hasUrls && FileDrop.openableUrls(drag.urls).length > 0
        onPositionChanged: mergeList.insertionIndex = mergeList.insertionIndexAt(drag.y)
        onExited: mergeList.insertionIndex = -1
        onDropped: {
            var index = mergeList.insertionIndexAt(drop.y)
            mergeList.insertionIndex = -1
            mergeList.insertItems(index, drop.urls)
            mergeList.trackDragMethod()
            drop.accept()
        }
    }
}
