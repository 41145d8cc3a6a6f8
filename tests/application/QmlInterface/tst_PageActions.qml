import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/ModelHelper.js" as ModelHelper
import "qrc:/components/js/DocumentsBarHelper.js" as DocumentsBarHelper

// Page actions and open dialogs over a fake active document view.
TestCase {
    id: test
    name: "PageActions"

    property var dialogs: []
    // What the helpers reach through the window's ids.
    property QtObject thumbnails: QtObject {
        property int count: 5
        property int currentIndex: 0
        property var selectedItems: []
    }
    property QtObject mainWindow: QtObject {
        property var currentModel: undefined
        property int currentIndex: 2
        property var firstEnableEditTab: -1
        function activeContentView() { return { thumbnailList: test.thumbnails } }
    }
    property Item applicationRoot: Item {}

    function init() {
        modelController.resetDocuments()
        statisticsController.reset()
        settingsController.foldersSettings.reset()
        thumbnails.count = 5
        thumbnails.currentIndex = 0
        thumbnails.selectedItems = []
        mainWindow.firstEnableEditTab = -1
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
    }
    function cleanup() {
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i])
                dialogs[i].destroy()
        }
        Dialogs.observers = []
    }
    function lastDialog() { return dialogs[dialogs.length - 1] }

    function test_deletePagesAsksThenMovesToTheNextPage_data() {
        return [
            { tag: "one page", selection: [1], question: "Are you sure you want to delete this page?",
              countAfter: 4, current: 1 },
            { tag: "last two pages", selection: [4, 3], question: "Are you sure you want to delete these pages?",
              countAfter: 3, current: 2 },
        ]
    }
    function test_deletePagesAsksThenMovesToTheNextPage(data) {
        thumbnails.selectedItems = data.selection
        ModelHelper.deletePages("MENU")
        compare(lastDialog().errorMessage, data.question)
        compare(lastDialog().visibleButtons, "OkCancel")
        thumbnails.count = data.countAfter
        lastDialog().clickButton("Ok")
        compare(thumbnails.currentIndex, data.current)
        compare(thumbnails.selectedItems, [])
        compare(statisticsController.calls, ["trackPageAction(\"DELETE\",\"MENU\")"])
    }

    function test_deletingEveryPageIsRefused() {
        thumbnails.selectedItems = [0, 1, 2, 3, 4]
        ModelHelper.deletePages("MENU")
        compare(lastDialog().errorMessage, "Deleting all pages in a document is not allowed.")
        compare(lastDialog().visibleButtons, "Ok")
        lastDialog().clickButton("Ok")
        compare(statisticsController.calls, [])
    }

    function test_rotateAndMoveReport() {
        ModelHelper.rotatePagesLeft([1, 2], "SIDEBAR")
        ModelHelper.movePages(4, [4, 5], "SIDEBAR")
        ModelHelper.movePages(0, [4, 5], "SIDEBAR")
        compare(modelController.callsNamed("rotatePages"), ["rotatePages([1,2],false)"])
        compare(modelController.callsNamed("movePages"), ["movePages([4,5],0)"])
        compare(statisticsController.calls, ["trackPageAction(\"ROTATE\",\"SIDEBAR\")",
                                             "trackPageAction(\"SHUFFLE\",\"SIDEBAR\")"])
    }

    function test_openDialogsOpenOnlyLocalFiles_data() {
        return [
            { tag: "menu", show: DocumentsBarHelper.showDocumentOpenDialog, method: "MENU", editTab: -1 },
            { tag: "browse", show: DocumentsBarHelper.showDocumentBrowseDialog, method: "BROWSE", editTab: -1 },
            { tag: "browse with edit", show: DocumentsBarHelper.showDocumentBrowseWithEditDialog,
              method: "BROWSE_WITH_EDIT", editTab: 2 },
        ]
    }
    function test_openDialogsOpenOnlyLocalFiles(data) {
        var dialog = data.show()
        compare(dialog.title, "Open File")
        verify(dialog.selectMultiple)
        dialog.onAcceptedHandler(["file:///docs/a.pdf", "https://example.com/b.pdf"])
        dialog.close()
        compare(modelController.callsNamed("openDocuments"),
                ["openDocuments({\"urls\":[\"file:///docs/a.pdf\"],\"method\":\"" + data.method + "\"})"])
        compare(settingsController.foldersSettings.calls, ["setDocumentsFolder(\"file:///docs/a.pdf\")"])
        compare(mainWindow.firstEnableEditTab, data.editTab)
    }

    function test_openDialogWithOnlyRemoteFilesOpensNothing() {
        var dialog = DocumentsBarHelper.showDocumentOpenDialog()
        dialog.onAcceptedHandler(["https://example.com/b.pdf"])
        dialog.close()
        compare(modelController.callsNamed("openDocuments"), [])
    }
}
