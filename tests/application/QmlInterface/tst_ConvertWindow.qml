import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/ConvertRules.js" as ConvertRules
import "qrc:/components/js/Dialogs.js" as Dialogs

// The conversion window and its progress window against the fake conversion controller.
TestCase {
    id: test
    name: "ConvertWindow"
    when: windowShown

    property var window: null
    property var dialogs: []
    readonly property string copy: "file:///tmp/private/copy.pdf"

    QtObject {
        id: host
        property int lightened: 0
        function setLight() { ++lightened }
    }

    function file(name) { return "file:///docs/" + name }

    function init() {
        convertationController.resetJob()
        convertationStatisticsController.reset()
        modelController.resetDocuments()
        fileUtils.reset()
        guiController.reset()
        guiController.destDirAnswer = "file:///out"
        host.lightened = 0
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
        var component = Qt.createComponent("qrc:/components/elements/ConvertWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { hostWindow: host, temporaryCopy: "" })
        verify(window)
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
    function lists() {
        var from = item("fromComboBox"), to = item("toComboBox")
        return { from: from.text, to: to.text, toEnabled: to.enabled, toKey: to.currentKey }
    }
    function progress() {
        for (var i = dialogs.length - 1; i >= 0; --i) {
            if (dialogs[i] && dialogs[i].objectName === "convertProgressWindow")
                return dialogs[i]
        }
        return null
    }
    function messages() {
        return dialogs.filter(function(d) { return d && d.errorMessage !== undefined })
                      .map(function(d) { return d.errorMessage })
    }
    function lastMessage() {
        var found = dialogs.filter(function(d) { return d && d.errorMessage !== undefined })
        return found[found.length - 1]
    }

    function test_sourceForFiles_data() {
        return [
            { tag: "none", files: [], current: "PDF", source: "" },
            { tag: "one Word file", files: ["a.docx"], current: "", source: "Word" },
            { tag: "same as shown", files: ["a.pdf", "b.PDF"], current: "PDF", source: null },
            { tag: "other than shown", files: ["a.png"], current: "PDF", source: "Different formats" },
            { tag: "pdf and png", files: ["a.pdf", "b.png"], current: "", source: "Different formats" },
            { tag: "image group", files: ["a.jpg", "b.bmp"], current: "", source: "JPEG, PNG, BMP" },
        ]
    }
    function test_sourceForFiles(data) {
        compare(ConvertRules.sourceForFiles(data.files.map(file), data.current), data.source)
    }

    function test_targetRules() {
        compare(ConvertRules.targetsForSource(""),
                ["PDF", "Word", "JPEG", "PNG", "BMP", "EPUB", "HTML", "TXT"])
        compare(ConvertRules.targetsForSource("PDF"),
                ["Word", "JPEG", "PNG", "BMP", "EPUB", "HTML", "TXT"])
        compare(ConvertRules.targetsForSource("DJVU"), ["PDF"])
        compare(ConvertRules.sourceForTarget("PNG", ""), "PDF")
        compare(ConvertRules.sourceForTarget("PDF", "PDF"), "Different formats")
        compare(ConvertRules.sourceForTarget("PDF", "Word"), null)
    }

    function test_dropAcceptance_data() {
        return [
            { tag: "word file", urls: [file("a.docx")], accepted: true },
            { tag: "text and program", urls: [file("a.exe"), file("b.txt")], accepted: true },
            { tag: "program only", urls: [file("a.exe")], accepted: false },
            { tag: "folder", urls: ["file:///docs/folder"], accepted: false },
            { tag: "remote pdf", urls: ["https://example.org/a.pdf"], accepted: false },
            { tag: "nothing", urls: [], accepted: false },
        ]
    }
    function test_dropAcceptance(data) {
        compare(ConvertRules.acceptsDrop(data.urls), data.accepted)
    }

    function test_startState() {
        compare(lists(), { from: "Select source converting formats", to: "Convert to",
                           toEnabled: true, toKey: "" })
        verify(!item("convertFilesList").visible)
        verify(!item("convertButton").visible)
    }

    function test_addingFilesSetsTheLists_data() {
        return [
            { tag: "word", files: ["a.docx"],
              lists: { from: "Word", to: "PDF", toEnabled: false, toKey: "PDF" }, count: 1 },
            { tag: "pdf and png", files: ["a.pdf", "b.png"],
              lists: { from: "Different formats", to: "PDF", toEnabled: false, toKey: "PDF" }, count: 2 },
            { tag: "pdf offers its targets", files: ["a.pdf"],
              lists: { from: "PDF", to: "Convert to", toEnabled: true, toKey: "" }, count: 1 },
            { tag: "unsupported and remote skipped", files: ["a.exe", "https://x.org/b.pdf", "c.txt"],
              lists: { from: "TXT", to: "PDF", toEnabled: false, toKey: "PDF" }, count: 1 },
        ]
    }
    function test_addingFilesSetsTheLists(data) {
        window.addFiles(data.files.map(function(f) { return f.indexOf(":") > 0 ? f : file(f) }))
        compare(lists(), data.lists)
        compare(window.fileCount, data.count)
        verify(!item("fromComboBox").enabled)
        verify(item("convertFilesList").visible)
        compare(messages(), [])
    }

    function test_refusedFilesAreNotListed() {
        convertationController.checkResults = { "file:///docs/broken.pdf": 2, "file:///docs/locked.pdf": 3 }
        window.addFiles([file("broken.pdf"), file("locked.pdf"), file("good.pdf")])
        compare(window.fileCount, 1)
        compare(messages(), ["Cannot add file: broken.pdf.\nFile possibly may be broken."])
        verify(!lastMessage().iconVisible)
    }

    // The controller answers checks on a later turn, in the order asked.
    function test_filesJoinAsTheirChecksAnswer() {
        convertationController.holdChecks = true
        convertationController.checkResults = { "file:///docs/broken.pdf": 2 }
        window.addFiles([file("a.pdf"), file("broken.pdf")])
        window.addFiles([file("b.png")])
        compare(window.fileCount, 0)
        verify(!item("convertButton").visible)
        convertationController.answerHeld()
        compare(item("convertFilesList").getFilesForConvertation(), [file("a.pdf"), file("b.png")])
        compare(window.fileCount, 2)
        compare(lists(), { from: "Different formats", to: "PDF", toEnabled: false, toKey: "PDF" })
        compare(messages(), ["Cannot add file: broken.pdf.\nFile possibly may be broken."])

        window.addFiles([file("c.pdf")])
        verify(!item("convertButton").enabled, "the job would lack the file being checked")
        convertationController.answerHeld()
        verify(item("convertButton").enabled)
    }

    function test_sizesUnderAKilobyteAreNotShownAsNone() {
        fileUtils.sizesInKb = { "file:///docs/tiny.pdf": 0 }
        window.addFiles([file("tiny.pdf"), file("b.pdf")])
        var view = item("convertFilesListView")
        tryVerify(function() { return view.itemAtIndex(1) !== null })
        compare(findChild(view.itemAtIndex(0), "fileSizeText").text, "< 1 kB")
        compare(findChild(view.itemAtIndex(1), "fileSizeText").text, "12 kB")
        fileUtils.sizesInKb = {}
    }

    function test_removingFilesRenumbersAndEmptiesToStartState() {
        window.addFiles([file("a.pdf"), file("b.pdf"), file("c.pdf")])
        window.isMergeFiles = true
        var list = item("convertFilesList")
        list.removeItem(0)
        compare(list.getFilesForConvertation(), [file("b.pdf"), file("c.pdf")])
        var view = item("convertFilesListView")
        compare(view.model.get(0).id, 1)
        compare(view.model.get(1).id, 2)
        verify(window.isMergeFiles)
        list.removeItem(0)
        verify(!window.isMergeFiles)
        list.removeItem(0)
        verify(!list.visible)
        compare(lists(), { from: "Select source converting formats", to: "Convert to",
                           toEnabled: true, toKey: "" })
        verify(item("fromComboBox").enabled)
    }

    function test_choosingFormats_data() {
        return [
            { tag: "image target makes PDF the source", files: [], pick: "PNG", from: "PDF" },
            { tag: "PDF to PDF is not offered", files: [], pick: "PDF", from: "Select source converting formats" },
            { tag: "PDF file to Word keeps PDF", files: ["a.pdf"], pick: "Word", from: "PDF" },
        ]
    }
    function test_choosingFormats(data) {
        window.addFiles(data.files.map(file))
        var to = item("toComboBox")
        to.choose(to.indexOfKey(data.pick))
        compare(item("fromComboBox").text, data.from)
        compare(to.currentKey, data.pick)
    }

    function test_choosingPdfAfterPdfSourceGivesDifferentFormats() {
        window.setFromComboBoxText("PDF")
        var to = item("toComboBox")
        window.fillTargets(["PDF", "Word"])
        to.choose(0)
        compare(item("fromComboBox").text, "Different formats")
    }

    function test_openListDimsTheRest() {
        window.addFiles([file("a.pdf"), file("b.pdf")])
        var to = item("toComboBox")
        to.open()
        tryCompare(window, "bright", 0.5)
        verify(!item("convertButton").enabled)
        to.close()
        tryCompare(window, "bright", 0)
    }

    function test_cancelledFolderDialogStartsNothing() {
        window.addFiles([file("a.docx")])
        guiController.destDirAnswer = ""
        window.startConvertation()
        compare(guiController.callsNamed("getConvertDestDirFromOpenDialog"),
                ["getConvertDestDirFromOpenDialog(\"file:///docs\")"])
        compare(convertationController.callsNamed("convertFiles"), [])
        verify(!window.isConvertationRunning)
        verify(!progress())
    }

    function startJob(names, merge, target) {
        window.addFiles(names.map(file))
        if (target) {
            var to = item("toComboBox")
            to.choose(to.indexOfKey(target))
        }
        window.isMergeFiles = merge
        window.startConvertation()
        return progress()
    }

    function test_convertStartsTheJob() {
        var p = startJob(["a.pdf", "b.pdf", "c.pdf"], true, "Word")
        verify(p)
        verify(window.isConvertationRunning)
        compare(p.filesCount, 1)
        compare(convertationController.callsNamed("convertFiles"),
                ["convertFiles(" + JSON.stringify([file("a.pdf"), file("b.pdf"), file("c.pdf")])
                 + ",\"Word\",\"file:///out\",true)"])
        compare(convertationStatisticsController.calls,
                ["setAddingMethod(\"\")", "setFromFormat(\"PDF\")", "setToFormat(\"Word\")",
                 "setMergeFilesChecked(true)"])
    }

    function test_progressFollowsThePhases() {
        var p = startJob(["a.pdf", "b.pdf"], false, "PNG")
        compare(p.filesCount, 2)
        var status = findChild(p.contentItem, "progressStatus")
        compare(status.text, "Conversion started")
        convertationController.fileConvertationProgress(file("a.pdf"), 10)
        convertationController.fileConvertationProgress(file("a.pdf"), 20)
        compare(status.text, "Conversion started")
        convertationController.fileConvertationProgress(file("b.pdf"), 10)
        compare(status.text, "Converting files...")
        convertationController.fileDownloadProgress(file("a.pdf"), 10)
        convertationController.fileDownloadProgress(file("b.pdf"), 10)
        compare(status.text, "Downloading the results...")
    }

    function test_resultsEndTheJob_data() {
        return [
            { tag: "images show the folder", target: "PNG", results: ["file:///out/a_1.png", "file:///out/a_2.png"],
              button: "Open folder", call: "openFilesInFileManager" },
            { tag: "documents open", target: "", results: ["file:///out/a.pdf"],
              button: "Open file", call: "openDocuments" },
        ]
    }
    function test_resultsEndTheJob(data) {
        window.temporaryCopy = copy
        var p = startJob(data.target === "" ? ["a.docx"] : ["a.pdf"], false, data.target)
        convertationController.inProgress = true
        convertationController.imageConvertationFinished(file("x"), data.results.slice(0, 1))
        verify(!p.isConvertationFinished)
        convertationController.inProgress = false
        convertationController.imageConvertationFinished(file("x"), data.results.slice(1))
        verify(p.isConvertationFinished)
        var button = findChild(p.contentItem, "openResultsButton")
        verify(button.visible)
        compare(button.text, data.button)
        compare(findChild(p.contentItem, "progressStatus").text, "Done")
        button.clicked()
        var recorder = data.call === "openDocuments" ? modelController : fileUtils
        compare(recorder.callsNamed(data.call).length, 1)
        if (data.call === "openDocuments")
            compare(recorder.callsNamed(data.call)[0], "openDocuments({\"urls\":" + JSON.stringify(data.results) + "})")
        // Both windows go, and the copy the window was given with them.
        compare(modelController.callsNamed("removeTempDoc"), ["removeTempDoc(\"" + copy + "\")"])
        compare(host.lightened, 1)
        compare(convertationController.callsNamed("clear").length, 1)
        window = null
    }

    function test_everyFileFailingClosesTheProgressAfterTheLastMessage() {
        var p = startJob(["a.docx", "b.docx"], false, "")
        convertationController.failed(file("a.docx"))
        compare(lastMessage().errorMessage, "Convertation of a.docx failed")
        lastMessage().clickButton("Ok")
        verify(p.visible)
        verify(!p.alreadyInCallback)
        convertationController.inProgress = false
        convertationController.fileInvalidOrEncrypted(file("b.docx"))
        compare(lastMessage().errorMessage,
                "Invalid extension for convertation b.docx failed.\nFile encrypted or invalid.")
        lastMessage().clickButton("Ok")
        verify(!p.visible)
        verify(!window.isConvertationRunning)
        compare(p.filesCount, 0)
    }

    function test_resultWaitsForTheOpenMessage() {
        var p = startJob(["a.docx", "b.docx"], false, "")
        convertationController.failed(file("a.docx"))
        convertationController.inProgress = false
        convertationController.convertationFinished(file("b.docx"), "file:///out/b.pdf")
        verify(!p.isConvertationFinished)
        lastMessage().close()
        verify(p.isConvertationFinished)
        compare(p.fileListToOpen, ["file:///out/b.pdf"])
    }

    function test_jobErrorsCloseTheProgress_data() {
        return [
            { tag: "extension", signal: "invalidExtention", text: "Invalid extension for convertation" },
            { tag: "service", signal: "convertServiceUnavailable", text: "Service not available now." },
            { tag: "merge", signal: "failedToMergeFiles", text: "Failed to merge files." },
        ]
    }
    function test_jobErrorsCloseTheProgress(data) {
        var p = startJob(["a.docx", "b.docx"], true, "")
        convertationController[data.signal]([])
        verify(!p.visible)
        verify(!window.isConvertationRunning)
        compare(lastMessage().errorMessage, data.text)
        lastMessage().clickButton("Ok")
        verify(window.visible)
        verify(item("fromComboBox") !== null)
    }

    function test_closingTheProgressWindow_data() {
        return [
            { tag: "running job asks, abort cancels", answered: true, inProgress: true, answer: "Ok",
              asked: true, cancelled: 1, progressOpen: false, windowOpen: true },
            { tag: "running job asks, continue keeps it", answered: true, inProgress: true, answer: "Cancel",
              asked: true, cancelled: 0, progressOpen: true, windowOpen: true },
            { tag: "job not taken up yet still asks", answered: false, inProgress: false, answer: "Ok",
              asked: true, cancelled: 1, progressOpen: false, windowOpen: true },
            { tag: "ended job closes both", answered: true, inProgress: false, answer: "",
              asked: false, cancelled: 0, progressOpen: false, windowOpen: false },
        ]
    }
    function test_closingTheProgressWindow(data) {
        var p = startJob(["a.docx"], false, "")
        if (data.answered)
            convertationController.convertationStarted(file("a.docx"))
        convertationController.inProgress = data.inProgress
        var before = dialogs.length
        findChild(p.contentItem, "progressCloseButton").clicked()
        compare(dialogs.length > before, data.asked)
        if (data.asked) {
            compare(lastMessage().errorMessage, "Are you sure to cancel convertation?")
            lastMessage().clickButton(data.answer)
        }
        compare(convertationController.callsNamed("cancelConvertation").length, data.cancelled)
        compare(p.visible, data.progressOpen)
        compare(window.isConvertationRunning, data.progressOpen)
        compare(convertationController.callsNamed("clear").length, data.windowOpen ? 0 : 1)
        if (!data.windowOpen)
            window = null
    }

    function test_closeButtonReportsAndDeletesOnlyTheGivenCopy_data() {
        return [
            { tag: "with copy", copy: "file:///tmp/private/copy.pdf", removed: ["removeTempDoc(\"file:///tmp/private/copy.pdf\")"] },
            { tag: "without copy", copy: "", removed: [] },
        ]
    }
    function test_closeButtonReportsAndDeletesOnlyTheGivenCopy(data) {
        window.temporaryCopy = data.copy
        window.addFiles([file("a.pdf")])
        item("convertCloseButton").clicked()
        compare(convertationStatisticsController.callsNamed("trackCloseConvertWindow").length, 1)
        compare(convertationController.callsNamed("clear").length, 1)
        compare(modelController.callsNamed("removeTempDoc"), data.removed)
        compare(host.lightened, 1)
        window = null
    }
}
