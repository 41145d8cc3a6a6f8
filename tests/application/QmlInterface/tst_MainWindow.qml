import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/SaveHelper.js" as SaveHelper
import "qrc:/components/js/CommonConstants.js" as CommonConstants

// The window against the fake registry: tabs, the save prompts and the close roads.
TestCase {
    id: test
    name: "MainWindow"

    property var window: null
    property var tabs: null
    property var dialogs: []
    // The ids through which the helpers reach the window, for helpers imported here.
    readonly property var mainWindow: tabs
    readonly property var applicationRoot: window

    function doc(name) { return "file:///docs/" + name + ".pdf" }

    function init() {
        modelController.resetDocuments()
        applicationController.reset()
        settingsController.mainWindowSettings.reset()
        customizationManager.disabled = []
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
        makeWindow()
    }
    function makeWindow() {
        var component = Qt.createComponent("qrc:/components/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        tabs = findChild(window.contentItem, "mainWindow")
        verify(tabs)
    }
    function cleanup() {
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i] && dialogs[i].visible)
                dialogs[i].destroy()
        }
        Dialogs.observers = []
        window.destroy()
        wait(0)
    }

    function titles() {
        var result = []
        for (var i = 0; i < tabs.count; ++i)
            result.push(tabs.isStartPageAt(i) ? "start" : tabs.titleAt(i))
        return result
    }
    function openDocs(names) {
        for (var i = 0; i < names.length; ++i) {
            if (i > 0)
                tabs.loadStartPage()
            modelController.open(doc(names[i]), false, false)
        }
    }
    function lastDialog() { return dialogs[dialogs.length - 1] }

    function test_startsWithOneStartPageWithoutCloseButton() {
        compare(titles(), ["start"])
        verify(tabs.isCloseButtonHidden)
        compare(applicationController.callsNamed("setQmlWindow").length, 1)
        compare(modelController.callsNamed("setPreviewRenderSides"), ["setPreviewRenderSides(162,116)"])
    }

    // A file named at start-up is opening as the window is made: its tab comes first, with no
    // start page before it; an opening that brings no tab leaves the start page after all.
    function test_startUpOpeningMakesNoStartPage_data() {
        return [
            { tag: "opened", opened: true, expected: [doc("a")] },
            { tag: "not opened", opened: false, expected: ["start"] },
        ]
    }
    function test_startUpOpeningMakesNoStartPage(data) {
        window.destroy()
        modelController.opening = true
        makeWindow()
        compare(titles(), [])
        modelController.opening = false
        if (data.opened)
            modelController.open(doc("a"))
        modelController.allDocumentsOpened()
        compare(titles(), data.expected)
        compare(tabs.currentIndex, 0)
    }

    function test_openedDocumentTakesOverTheStartPage() {
        modelController.open(doc("a"))
        compare(titles(), [doc("a")])
        verify(!tabs.isCloseButtonHidden)
        compare(applicationController.documentTitle, "a.pdf")
        modelController.open(doc("b"))
        compare(titles(), [doc("a"), doc("b")])
        compare(tabs.currentIndex, 1)
        compare(modelController.current, doc("b"))
    }

    // Opening hands the window back once the tab is there; the view comes between frames and
    // still takes the fit asked for meanwhile.
    function test_aNewTabsViewIsMadeBetweenFramesAndTakesTheFitAskedMeanwhile() {
        modelController.open(doc("a"))
        compare(titles(), [doc("a")])
        compare(tabs.activeContentView(), null)
        modelController.fitToWidth()
        tryVerify(function() { return tabs.activeContentView() !== null })
        compare(tabs.activeContentView().zoomMode, CommonConstants.previewSizeModes.FitToWidth)
    }

    function test_closingTheOnlyDocumentLeavesAStartPage() {
        modelController.open(doc("a"))
        tabs.closeCurrentTab()
        compare(titles(), ["start"])
        verify(tabs.isCloseButtonHidden)
        compare(modelController.callsNamed("closeModel"), ["closeModel(\"" + doc("a") + "\")"])
    }

    function test_currentTabAfterClosing_data() {
        return [
            { tag: "middle of three", current: 1, expectedTitles: ["a", "c"], expectedCurrent: "a" },
            { tag: "first of three", current: 0, expectedTitles: ["b", "c"], expectedCurrent: "b" },
            { tag: "last of three", current: 2, expectedTitles: ["a", "b"], expectedCurrent: "b" },
        ]
    }
    function test_currentTabAfterClosing(data) {
        openDocs(["a", "b", "c"])
        tabs.currentIndex = data.current
        tabs.closeCurrentTab()
        compare(titles(), data.expectedTitles.map(doc))
        compare(tabs.titleAt(tabs.currentIndex), doc(data.expectedCurrent))
        compare(modelController.current, doc(data.expectedCurrent))
        compare(tabs.currentModel.url, doc(data.expectedCurrent))
    }

    function test_twentyTabLimit() {
        for (var i = 0; i < 19; ++i)
            tabs.loadStartPage()
        compare(tabs.count, 20)
        tabs.loadStartPage()
        compare(tabs.count, 20)
        compare(lastDialog().errorMessage, "Close one or more tabs to open another document.")

        modelController.open(doc("x"))
        compare(tabs.count, 20)
        compare(tabs.titleAt(tabs.currentIndex), doc("x"))
        modelController.open(doc("y"))
        compare(tabs.count, 20)
        compare(modelController.callsNamed("tabOpenFailed"), ["tabOpenFailed(\"" + doc("y") + "\")"])
        compare(modelController.current, doc("x"))
        compare(dialogs.length, 2)

        tabs.createNewFile("MENU")
        compare(modelController.callsNamed("createNewDocument").length, 0)
        compare(dialogs.length, 3)
    }

    function test_closingAChangedBackgroundTabMakesItCurrentFirst() {
        openDocs(["a", "b"])
        modelController.setChanged(doc("a"), true)
        tabs.closeTabAt(0)
        compare(tabs.currentIndex, 0)
        compare(modelController.current, doc("a"))
        compare(lastDialog().errorMessage, "Are you sure you want to save changes before closing.")
        compare(lastDialog().visibleButtons, "OkNoCancel")
    }

    function test_tabClosePromptAnswers_data() {
        return [
            { tag: "cancel keeps the tab", button: "Cancel", temporary: false, answers: [],
              expectedTitles: ["a", "b"], expectedCalls: [] },
            { tag: "no closes unsaved", button: "No", temporary: false, answers: [],
              expectedTitles: ["b"], expectedCalls: [] },
            { tag: "ok saves in place and closes", button: "Ok", temporary: false, answers: [],
              expectedTitles: ["b"], expectedCalls: ["saveCurrentDocument(true,false)"] },
            { tag: "ok on a new document asks for a name", button: "Ok", temporary: true,
              answers: [doc("named")], expectedTitles: ["b"],
              expectedCalls: ["getFilePathFromSaveDialog(\"" + doc("a") + "\")",
                              "onSaveAs(\"" + doc("named") + "\",true,false)"] },
            { tag: "cancelled save dialog keeps the tab", button: "Ok", temporary: true,
              answers: [""], expectedTitles: ["a", "b"],
              expectedCalls: ["getFilePathFromSaveDialog(\"" + doc("a") + "\")",
                              "onSaveAs(\"\",true,false)"] },
        ]
    }
    function test_tabClosePromptAnswers(data) {
        openDocs(["a", "b"])
        modelController.setChanged(doc("a"), true)
        modelController.setTemporary(doc("a"), data.temporary)
        modelController.saveDialogAnswers = data.answers
        modelController.reset()
        tabs.closeTabAt(0)
        lastDialog().clickButton(data.button)
        compare(titles(), data.expectedTitles.map(doc))
        var saveCalls = modelController.calls.filter(function(c) {
            return c.indexOf("save") === 0 || c.indexOf("onSaveAs") === 0
                    || c.indexOf("getFilePath") === 0
        })
        compare(saveCalls, data.expectedCalls)
    }

    function test_closeAllSavesEachChangedTabThroughItsOwnRoad() {
        openDocs(["a", "b", "c"])
        modelController.setChanged(doc("a"), true)
        modelController.setChanged(doc("c"), true)
        modelController.setTemporary(doc("c"), true)
        modelController.saveDialogAnswers = [doc("c-named")]
        tabs.currentIndex = 1
        modelController.reset()
        tabs.closeAllTabs()
        compare(lastDialog().errorMessage, "Do you want to save your changes before exit?")
        lastDialog().clickButton("Ok")
        compare(modelController.calls.filter(function(c) { return c.indexOf("switchTab") !== 0
                                                        && c.indexOf("closeModel") !== 0 }),
                ["saveCurrentDocument(false,false)",
                 "getFilePathFromSaveDialog(\"" + doc("c") + "\")",
                 "onSaveAs(\"" + doc("c-named") + "\",false,false)"])
        compare(titles(), ["start"])
    }

    function test_closeAllSavesTheNextTabOnceTheSaveBeforeIsAnswered() {
        openDocs(["a", "b"])
        modelController.setChanged(doc("a"), true)
        modelController.setChanged(doc("b"), true)
        modelController.holdAnswers = true
        modelController.reset()
        tabs.closeAllTabs()
        lastDialog().clickButton("Ok")
        compare(modelController.callsNamed("saveCurrentDocument").length, 1)
        compare(titles(), ["a", "b"].map(doc))
        modelController.answerHeld()
        compare(modelController.callsNamed("saveCurrentDocument").length, 2)
        compare(titles(), ["a", "b"].map(doc))
        modelController.answerHeld()
        compare(titles(), ["start"])
    }

    function test_closeAllStopsAtACancelledSaveDialog() {
        openDocs(["a", "b", "c"])
        modelController.setChanged(doc("b"), true)
        modelController.setTemporary(doc("b"), true)
        modelController.setChanged(doc("c"), true)
        modelController.saveDialogAnswers = [""]
        tabs.closeAllTabs()
        lastDialog().clickButton("Ok")
        compare(titles(), ["a", "b", "c"].map(doc))
        compare(tabs.titleAt(tabs.currentIndex), doc("b"))
        verify(modelController.isFileChanged(doc("c")))
        compare(modelController.callsNamed("closeModel").length, 0)
    }

    function test_closeAllWithOneChangedUsesTheSingleDocumentPrompt() {
        openDocs(["a", "b"])
        modelController.setChanged(doc("b"), true)
        tabs.closeAllTabs()
        compare(lastDialog().errorMessage, "Are you sure you want to save changes before closing.")
        lastDialog().clickButton("No")
        compare(titles(), ["start"])
    }

    function test_closeAllWithoutPromptWhenTheCustomizationSaysSo() {
        openDocs(["a", "b"])
        modelController.setChanged(doc("b"), true)
        customizationManager.disabled = ["checkFileChangesBeforeCloseTab"]
        tabs.closeAllTabs()
        compare(dialogs.length, 0)
        compare(titles(), ["start"])
    }

    function test_startPagesAreToldApartByIndex() {
        modelController.open(doc("a"))
        tabs.loadStartPage()
        tabs.loadStartPage()
        var secondStartId = tabs.tabIdAt(2)
        tabs.closeTabAt(2)
        compare(tabs.count, 2)
        verify(tabs.indexOfTabId(secondStartId) < 0)
        verify(tabs.isStartPageAt(1))
        tabs.closeAllOthersTabs(1)
        compare(titles(), ["start"])
    }

    function test_windowClose_data() {
        return [
            { tag: "nothing changed quits", changed: [], disabled: [], message: "",
              quits: true },
            { tag: "one changed asks about it", changed: ["a"], disabled: [],
              message: "Are you sure you want to save changes before closing.", quits: false },
            { tag: "two changed ask about all", changed: ["a", "b"], disabled: [],
              message: "Do you want to save your changes before exit?", quits: false },
            { tag: "customization closes at once", changed: ["a"],
              disabled: ["checkFileChangesBeforeQuit"], message: "", quits: true },
        ]
    }
    function test_windowClose(data) {
        openDocs(["a", "b", "c"])
        for (var i = 0; i < data.changed.length; ++i)
            modelController.changed[doc(data.changed[i])] = true
        customizationManager.disabled = data.disabled
        window.close()
        compare(applicationController.callsNamed("handleClosingProgram").length, data.quits ? 1 : 0)
        compare(settingsController.mainWindowSettings.callsNamed("saveSettings").length,
                data.quits ? 1 : 0)
        if (data.message !== "") {
            compare(lastDialog().errorMessage, data.message)
        } else {
            compare(dialogs.length, 0)
        }
    }

    function test_windowCloseWithOneChangedBringsItForward() {
        openDocs(["a", "b", "c"])
        modelController.setChanged(doc("a"), true)
        window.close()
        compare(tabs.titleAt(tabs.currentIndex), doc("a"))
        lastDialog().clickButton("Ok")
        compare(modelController.callsNamed("saveCurrentDocument"), ["saveCurrentDocument(false,true)"])
        compare(applicationController.callsNamed("handleClosingProgram").length, 1)
    }

    function test_cancelledQuitPromptBringsAnUnsavedTabForward() {
        openDocs(["a", "b", "c"])
        modelController.setChanged(doc("a"), true)
        modelController.setChanged(doc("b"), true)
        window.close()
        lastDialog().clickButton("Cancel")
        compare(tabs.titleAt(tabs.currentIndex), doc("b"))
        tabs.currentIndex = 0
        window.close()
        lastDialog().clickButton("Cancel")
        compare(tabs.titleAt(tabs.currentIndex), doc("a"))
        tabs.loadStartPage()
        window.close()
        lastDialog().clickButton("Cancel")
        compare(tabs.titleAt(tabs.currentIndex), doc("b"))
        compare(applicationController.callsNamed("handleClosingProgram").length, 0)
    }

    function test_platformQuitAlwaysAsksAboutAll() {
        openDocs(["a", "b"])
        modelController.setChanged(doc("a"), true)
        customizationManager.disabled = ["checkFileChangesBeforeQuit"]
        menuController.handleQuitClicked()
        compare(lastDialog().errorMessage, "Do you want to save your changes before exit?")
        lastDialog().clickButton("Ok")
        compare(modelController.callsNamed("saveAll"), ["saveAll(true)"])
    }

    function test_menuSaveOfATemporaryDocumentAsksForAName() {
        modelController.open(doc("new"), true, true)
        modelController.saveDialogAnswers = [doc("named")]
        modelController.reset()
        SaveHelper.onSave(SaveHelper.saveOptions.withDialog())
        compare(modelController.calls.filter(function(c) { return c.indexOf("switchTab") !== 0 }),
                ["getFilePathFromSaveDialog(\"" + doc("new") + "\")",
                 "onSaveAs(\"" + doc("named") + "\",false,false)"])
        compare(titles(), [doc("named")])
    }

    function test_menuSaveInPlaceConfirmsFirst() {
        modelController.open(doc("a"), true, false)
        modelController.reset()
        SaveHelper.onSave(SaveHelper.saveOptions.withDialog())
        compare(lastDialog().errorMessage, "Are you sure you want to save changes.")
        compare(lastDialog().labelOf(lastDialog().okButtonTextGetter, ""), "Overwrite")
        var dialog = lastDialog()
        dialog.clickButton("Ok")
        // The save starts once the box is off the screen.
        verify(!dialog.visible)
        var saves = function() {
            return modelController.calls.filter(function(c) { return c.indexOf("switchTab") !== 0 })
        }
        compare(saves(), [])
        tryVerify(function() { return saves().length > 0 })
        compare(saves(), ["saveCurrentDocument(false,false)"])
    }

    function test_modelSignalsShowMessages_data() {
        return [
            { tag: "open failed", emit: function() { modelController.documentOpenFailed(doc("a"), "broken") },
              message: "Could not open the file.", description: "broken" },
            { tag: "print", emit: function() { modelController.printError() },
              message: "Printer is not set.", description: "" },
            { tag: "new file", emit: function() { modelController.createNewFileError() },
              message: "Could not create new file.", description: "" },
        ]
    }
    function test_modelSignalsShowMessages(data) {
        data.emit()
        compare(lastDialog().errorMessage, data.message)
        compare(lastDialog().errorDescription, data.description)
        compare(lastDialog().visibleButtons, "Ok")
    }

    // Invalidating a document's signatures is the user's call: Save Anyway repeats the refused
    // save allowing it, Cancel leaves everything as it is.
    function test_signaturesAreBrokenOnlyWhenTheUserSaysSo_data() {
        return [
            { tag: "save anyway", button: "Ok", calls: ["saveBreakingSignatures()"] },
            { tag: "cancel", button: "Cancel", calls: [] },
        ]
    }
    function test_signaturesAreBrokenOnlyWhenTheUserSaysSo(data) {
        modelController.reset()
        modelController.signaturesWouldBreak(doc("a"))
        compare(lastDialog().visibleButtons, "OkCancel")
        compare(lastDialog().labelOf(lastDialog().okButtonTextGetter, ""), "Save Anyway")
        lastDialog().clickButton(data.button)
        compare(modelController.calls, data.calls)
    }

    function test_refreshAndCloseRequestsFollowTheModel() {
        openDocs(["a", "b"])
        modelController.refreshTabRequest(doc("b2"))
        compare(titles(), [doc("a"), doc("b2")])
        modelController.closeTabRequest(doc("a"))
        compare(titles(), [doc("b2")])
        modelController.quitProgramRequest()
        compare(applicationController.callsNamed("handleClosingProgram").length, 1)
    }

    function test_aRenamedDocumentRetitlesItsOwnTabOnly() {
        openDocs(["a", "b"])
        compare(tabs.currentIndex, 1)
        modelController.documentRenamed(doc("a"), doc("a2"))
        compare(titles(), [doc("a2"), doc("b")])
        compare(tabs.contentAt(0).thisFilePath, doc("a2"))
        compare(tabs.currentIndex, 1)
        modelController.documentRenamed(doc("gone"), doc("x"))
        compare(titles(), [doc("a2"), doc("b")])
    }

    function test_convertWindowGetsACopyOfAChangedDocument() {
        modelController.open(doc("a"), true, false)
        tabs.requestConvertWindow("MENU")
        compare(statisticsController.calls.length, 0)
        compare(convertationStatisticsController.callsNamed("trackOpenConvertWindow"),
                ["trackOpenConvertWindow(\"MENU\")"])
        compare(modelController.callsNamed("saveCurrentDocAsTempDoc").length, 1)
        compare(titles(), [doc("a"), "start"])
        compare(tabs.currentIndex, 1)
        var convertWindow = lastDialog()
        compare(convertWindow.objectName, "convertWindow")
        compare(convertWindow.temporaryCopy, "file:///tmp/private/copy.pdf")
        compare(convertWindow.fileCount, 1)
        convertWindow.close()
        compare(modelController.callsNamed("removeTempDoc"), ["removeTempDoc(\"file:///tmp/private/copy.pdf\")"])
    }

    function test_mergeWindowListsTheCurrentDocument_data() {
        return [
            { tag: "changed document as a copy", changed: true, listed: "file:///tmp/private/copy.pdf",
              removed: ["removeTempDoc(\"file:///tmp/private/copy.pdf\")"] },
            { tag: "saved document as itself", changed: false, listed: doc("a"), removed: [] },
        ]
    }
    function test_mergeWindowListsTheCurrentDocument(data) {
        statisticsController.reset()
        modelController.open(doc("a"), data.changed, false)
        modelController.current = doc("a")
        // The window opens once the copy is written.
        modelController.holdAnswers = true
        tabs.openMergeWindow()
        modelController.holdAnswers = false
        modelController.answerHeld()
        var mergeWindow = lastDialog()
        compare(mergeWindow.objectName, "mergeWindow")
        compare(statisticsController.callsNamed("trackOpenMergeWindow"), ["trackOpenMergeWindow(\"MENU\")"])
        compare(mergeWindow.fileList.urls(), [data.listed])
        compare(findChild(mergeWindow.contentItem, "mergePages").currentIndex, 1)
        findChild(mergeWindow.contentItem, "mergeCloseButton").clicked()
        compare(modelController.callsNamed("removeTempDoc"), data.removed)
    }

    function test_windowShortcutsEachRunOneAction() {
        openDocs(["a", "b", "c"])
        window.requestActivate()
        tryCompare(window, "active", true)
        keyClick(Qt.Key_W, Qt.ControlModifier)
        compare(titles(), ["a", "b"].map(doc))
        keyClick(Qt.Key_Tab, Qt.ControlModifier)
        compare(tabs.currentIndex, 0)
        keyClick(Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier)
        compare(tabs.currentIndex, 1)
        customizationManager.disabled = ["closeCurrentTabShortcut"]
        keyClick(Qt.Key_W, Qt.ControlModifier)
        compare(tabs.count, 2)
        keyClick(Qt.Key_W, Qt.ControlModifier | Qt.ShiftModifier)
        compare(titles(), ["start"])
    }

    function test_newTabButtonOpensAStartPage() {
        modelController.open(doc("a"))
        statisticsController.reset()
        var button = findChild(window.contentItem, "newTabButton")
        verify(button)
        mouseClick(button)
        compare(titles(), [doc("a"), "start"])
        compare(statisticsController.calls, ["trackNewTabOpened()"])
    }
}
