import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/MergeRules.js" as MergeRules

// The merge window and its list against the fake registry.
TestCase {
    id: test
    name: "MergeWindow"
    when: windowShown

    property var window: null
    property var list: null
    property var dialogs: []
    readonly property string copy: "file:///tmp/private/copy.pdf"

    QtObject {
        id: host
        property int lightened: 0
        function setLight() { ++lightened }
    }

    function file(name) { return "file:///docs/" + name }
    function names() {
        return list.urls().map(function(url) { return url.substring(url.lastIndexOf("/") + 1) })
    }

    function init() {
        modelController.resetDocuments()
        statisticsController.reset()
        host.lightened = 0
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
        var component = Qt.createComponent("qrc:/components/elements/MergeWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { hostWindow: host })
        verify(window)
        list = window.fileList
    }
    function cleanup() {
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i])
                dialogs[i].destroy()
        }
        Dialogs.observers = []
        if (window)
            window.destroy()
        wait(0)
    }
    function item(name) { return findChild(window.contentItem, name) }

    function test_movedIndex_data() {
        return [
            { tag: "third after fourth", from: 2, to: 4, moved: 3 },
            { tag: "onto its own place", from: 2, to: 2, moved: -1 },
            { tag: "just below itself", from: 2, to: 3, moved: -1 },
            { tag: "last to the top", from: 4, to: 0, moved: 0 },
            { tag: "first to the end", from: 0, to: 5, moved: 4 },
        ]
    }
    function test_movedIndex(data) {
        compare(MergeRules.movedIndex(data.from, data.to), data.moved)
    }

    function test_insertionIndexAt_data() {
        return [
            { tag: "above the list", y: -5, index: 0 },
            { tag: "first entry", y: 10, index: 0 },
            { tag: "third entry", y: 2 * 54 + 1, index: 2 },
            { tag: "below the last", y: 900, index: 4 },
        ]
    }
    function test_insertionIndexAt(data) {
        compare(MergeRules.insertionIndexAt(data.y, 54, 4), data.index)
    }

    function test_acceptsOnlyLocalPdfAndImages() {
        list.addItems([file("notes.txt"), file("photo.PNG"), "https://x.org/a.pdf", file("a.pdf")])
        compare(names(), ["photo.PNG", "a.pdf"])
        compare(list.__formats, ",PNG,pdf")
    }

    function test_eachAddedFileIsCheckedAndARefusedOneSaysWhy() {
        modelController.mergeChecks[file("broken.pdf")] = { status: 2, reason: "The file is damaged." }
        modelController.mergeChecks[file("locked.pdf")] = { status: 3 }
        window.addFiles(["a.pdf", "broken.pdf", "locked.pdf", "b.png"].map(file))
        compare(names(), ["a.pdf", "b.png"])
        compare(list.__formats, ",pdf,png")
        compare(dialogs.length, 1, "a declined password is the user's choice: no message")
        compare(dialogs[0].errorMessage, "Cannot add file: broken.pdf.\nThe file is damaged.")
    }

    function test_aFileRefusedWhenDroppedOnTheEmptyWindowLeavesItAsItWas() {
        modelController.mergeChecks[file("broken.pdf")] = { status: 2, reason: "damaged" }
        window.addFiles([file("broken.pdf")])
        window.showFileList()
        compare(item("mergePages").currentIndex, 0)
    }

    // The merge is done once it answers, files left out or not: the window goes, and the box
    // over the main window names the files left out. The copy of the current document is the
    // window's to delete then; after a whole merge the registry deleted it.
    function test_combineClosesTheWindowAndNamesTheFilesLeftOut_data() {
        return [
            { tag: "one file left out", failures: [{ url: file("c.pdf"), reason: "The file does not exist." }],
              message: "These files could not be merged:\nc.pdf: The file does not exist.",
              removed: ['removeTempDoc("' + copy + '")'] },
            { tag: "all merged", failures: [], message: "", removed: [] },
        ]
    }
    function test_combineClosesTheWindowAndNamesTheFilesLeftOut(data) {
        window.addDocToMerge(copy, true, "")
        list.addItems(["b.pdf", "c.pdf"].map(file))
        modelController.mergeFailures = data.failures
        item("combineFilesButton").clicked()
        compare(modelController.callsNamed("mergeFiles").length, 1)
        compare(host.lightened, 1)
        compare(modelController.callsNamed("forgetCheckedFiles").length, 1)
        compare(modelController.callsNamed("removeTempDoc"), data.removed)
        compare(dialogs.map(function(d) { return d.errorMessage }),
                data.message === "" ? [] : [data.message])
        window = null
    }

    // The registry answers checks and the merge on a later turn, in the order asked.
    function test_filesJoinAsTheirChecksAnswerAndTheWindowWaitsForTheMerge() {
        modelController.holdAnswers = true
        window.addDocToMerge(copy, true, "")
        list.addItems(["b.pdf", "c.pdf"].map(file))
        list.insertItems(0, [file("x.png")])
        compare(names(), [])
        compare(item("mergePages").currentIndex, 0)
        verify(!item("combineFilesButton").enabled)
        modelController.answerHeld()
        compare(names(), ["x.png", "copy.pdf", "b.pdf", "c.pdf"])
        compare(item("mergePages").currentIndex, 1)
        verify(item("combineFilesButton").enabled)

        item("combineFilesButton").clicked()
        item("combineFilesButton").clicked()
        compare(modelController.callsNamed("mergeFiles").length, 1, "one merge at a time")
        verify(!item("combineFilesButton").enabled)
        window.close()
        verify(window.visible, "the merge reads the listed files and the copy")
        compare(modelController.callsNamed("removeTempDoc"), [])
        modelController.answerHeld()
        compare(host.lightened, 1)
        window = null
    }

    function test_dropInsertsAtThePositionAndMovesReorder() {
        list.addItems(["a.pdf", "b.pdf", "c.pdf"].map(file))
        list.insertItems(1, [file("x.png"), file("y.bmp")])
        compare(names(), ["a.pdf", "x.png", "y.bmp", "b.pdf", "c.pdf"])
        list.moveItem(2, 4)
        compare(names(), ["a.pdf", "x.png", "b.pdf", "y.bmp", "c.pdf"])
        verify(list.__wasShuffled)
    }

    function test_movingOntoItsOwnPlaceIsNoShuffle() {
        list.addItems(["a.pdf", "b.pdf", "c.pdf"].map(file))
        list.moveItem(1, 2)
        compare(names(), ["a.pdf", "b.pdf", "c.pdf"])
        verify(!list.__wasShuffled)
    }

    function test_combineHandsTheListToTheRegistry() {
        window.addDocToMerge(copy, true, "file:///x/y/doc.pdf")
        list.trackBrowseMethod()
        list.addItems([file("b.png")])
        list.trackDragMethod()
        list.addItems([file("c.pdf")])
        list.moveItem(2, 0)
        item("combineFilesButton").clicked()
        compare(statisticsController.callsNamed("trackMergeDocs"),
                ["trackMergeDocs(\",browse,drag\",\",pdf,png,pdf\",true)"])
        compare(modelController.callsNamed("mergeFiles"),
                ["mergeFiles(" + JSON.stringify([file("c.pdf"), copy, file("b.png")]) + ",\""
                 + copy + "\",\"file:///x/y/doc.pdf\")"])
        // The registry deletes the copy once the merge has read it.
        compare(modelController.callsNamed("removeTempDoc"), [])
        compare(host.lightened, 1)
        window = null
    }

    function test_emptyingTheListDeletesTheCopyAndCloses() {
        window.addDocToMerge(copy, true, "")
        compare(item("mergePages").currentIndex, 1)
        list.removeItem(0)
        compare(modelController.callsNamed("removeTempDoc"), ["removeTempDoc(\"" + copy + "\")"])
        compare(host.lightened, 1)
        window = null
    }

    function test_closeButtonDeletesOnlyACopy_data() {
        return [
            { tag: "copy", temp: true, removed: ["removeTempDoc(\"file:///docs/a.pdf\")"] },
            { tag: "own document", temp: false, removed: [] },
        ]
    }
    function test_closeButtonDeletesOnlyACopy(data) {
        window.addDocToMerge(file("a.pdf"), data.temp, "")
        item("mergeCloseButton").clicked()
        compare(modelController.callsNamed("removeTempDoc"), data.removed)
        compare(modelController.callsNamed("mergeFiles"), [])
        compare(host.lightened, 1)
        window = null
    }

    function test_combineButtonMovesLeftOfTheScrollBar_data() {
        return [{ tag: "eight", count: 8, margin: 40 }, { tag: "nine", count: 9, margin: 52 }]
    }
    function test_combineButtonMovesLeftOfTheScrollBar(data) {
        var files = []
        for (var i = 0; i < data.count; ++i)
            files.push(file(i + ".pdf"))
        list.addItems(files)
        window.showFileList()
        var pages = item("mergePages"), button = item("combineFilesButton")
        verify(button.visible)
        compare(pages.x + pages.width - (button.x + button.width), data.margin)
    }
}
