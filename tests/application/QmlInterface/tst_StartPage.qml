import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/StartPageLayout.js" as Layout

// The start page against the fake registry and a stand-in window: its size rules, the recent
// files, the buttons and what it tells the menu bar.
TestCase {
    id: test
    name: "StartPage"
    when: windowShown

    // The ids of the window that the start page reaches. The page itself is shown in a window
    // of its own, whose size the platform may change at its leisure.
    property Item applicationRoot: Item {}
    property Window host: Window {
        visible: true
    }
    property QtObject mainWindow: FakeTabView {}
    property QtObject mainToolTip: QtObject {
        function show() {}
        function hide() {}
    }
    property QtObject mainMenu: QtObject {
        property bool isStartPageOpened: false
        property bool isAnyPageSelected: true
        property bool areAllPagesSelected: true
    }
    property Item rootLayout: Item {
        signal startPageOpened()
    }

    property var page: null
    property var dialogs: []

    function init() {
        modelController.resetDocuments()
        guiController.reset()
        mainWindow.reset()
        recentFilesModel.setFiles([])
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
        resize(1400, 900)
        var component = Qt.createComponent("qrc:/startPage/StartPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(host.contentItem, {
            width: Qt.binding(function() { return applicationRoot.width }),
            height: Qt.binding(function() { return applicationRoot.height })
        })
        verify(page)
        compare(page.objectName, "StartPage")
    }
    function cleanup() {
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i])
                dialogs[i].destroy()
        }
        Dialogs.observers = []
        page.destroy()
        wait(0)
    }

    function resize(w, h) {
        applicationRoot.width = w
        applicationRoot.height = h
    }
    function part(name) {
        var found = findChild(page, name)
        verify(found, name)
        return found
    }
    function posOf(name) { return part(name).mapToItem(page, 0, 0) }
    function visibleRows() {
        var list = part("recentFilesList")
        list.forceLayout()
        return Array.prototype.filter.call(list.contentItem.children, function(item) {
            return item.objectName === "recentFileRow" && item.visible
        })
    }

    // Window widths around every threshold of the width rules.
    function test_widthRules_data() {
        return [
            { tag: "640", w: 640, column: 0, zone: 592, large: false, button: 284, gap: 24, long: false },
            { tag: "641", w: 641, column: 0, zone: 593, large: false, button: 284.5, gap: 24, long: true },
            { tag: "900", w: 900, column: 0, zone: 852, large: false, button: 414, gap: 24, long: true },
            { tag: "920", w: 920, column: 0, zone: 872, large: false, button: 424, gap: 24, long: true },
            { tag: "921", w: 921, column: 0, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1077", w: 1077, column: 0, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1078", w: 1078, column: 171, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1157", w: 1157, column: 250, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1280", w: 1280, column: 250, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1281", w: 1281, column: 251, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1300", w: 1300, column: 270, zone: 872, large: true, button: 194, gap: 32, long: true },
            { tag: "1301", w: 1301, column: 271, zone: 873, large: true, button: 194, gap: 97 / 3, long: true },
            { tag: "1600", w: 1600, column: 290, zone: 1090, large: true, button: 194, gap: 314 / 3, long: true },
        ]
    }
    function test_widthRules(data) {
        compare(Layout.isRecentColumnShown(data.w), data.column > 0)
        if (data.column > 0)
            compare(Layout.recentColumnWidth(data.w), data.column)
        compare(Layout.dropZoneWidth(data.w), data.zone)
        compare(Layout.isLargeLayout(data.w), data.large)
        compare(Layout.buttonWidth(data.w), data.button)
        compare(Layout.buttonHeight(data.w), data.large ? 246 : 120)
        fuzzyCompare(Layout.buttonSpacing(data.w), data.gap, 1e-9)
        compare(Layout.usesLongTexts(data.w), data.long)
    }

    function test_heightRules_data() {
        return [
            { tag: "585", h: 585, top: 25, height: 186 },
            { tag: "601", h: 601, top: 41, height: 186 + 16 * 217 / 495 },
            { tag: "602", h: 602, top: 40, height: 186 + 17 * 217 / 495 },
            { tag: "1080", h: 1080, top: 40, height: 403 },
            { tag: "1081", h: 1081, top: 40, height: 403 },
        ]
    }
    function test_heightRules(data) {
        compare(Layout.dropZoneTop(data.h), data.top)
        fuzzyCompare(Layout.dropZoneHeight(data.h), data.height, 1e-9)
    }

    // The page itself at window sizes that switch the column and the button layout.
    function test_pageFollowsTheWindow_data() {
        return [
            { tag: "narrow", w: 900, h: 700, column: 0, centralX: 24 },
            { tag: "no column", w: 1077, h: 700, column: 0, centralX: 102.5 },
            { tag: "column", w: 1078, h: 700, column: 171, centralX: 188.5 },
            { tag: "wide", w: 1600, h: 1200, column: 290, centralX: 400 },
        ]
    }
    function test_pageFollowsTheWindow(data) {
        resize(data.w, data.h)
        var column = part("recentFilesColumn")
        compare(column.visible, data.column > 0)
        if (data.column > 0) {
            compare(column.width, data.column)
            compare(column.height, 800)
        }
        compare(posOf("startPageCentralArea").x, data.centralX)
        var zone = part("dropZone")
        compare(zone.width, Layout.dropZoneWidth(data.w))
        compare(zone.height, Layout.dropZoneHeight(data.h))
        compare(posOf("dropZone").y, Layout.dropZoneTop(data.h))
    }

    function test_largeButtonsStandInOneRowUnderTheDropZone() {
        resize(1400, 900)
        var zoneBottom = posOf("dropZone").y + part("dropZone").height
        var names = ["createButton", "editButton", "mergeButton", "convertButton"]
        var left = posOf("dropZone").x
        for (var i = 0; i < names.length; ++i) {
            var button = part(names[i])
            compare(button.width, 194)
            compare(button.height, 246)
            compare(posOf(names[i]).y, zoneBottom + 36, names[i])
            fuzzyCompare(posOf(names[i]).x, left + i * (194 + Layout.buttonSpacing(1400)), 1e-6)
        }
        fuzzyCompare(posOf("convertButton").x + 194, left + part("dropZone").width, 1e-6)
    }

    function test_smallButtonsStandInTwoColumnsWithShortTexts() {
        resize(640, 600)
        var create = posOf("createButton")
        compare(part("createButton").width, 284)
        compare(part("createButton").height, 120)
        compare(posOf("mergeButton").y, create.y)
        compare(posOf("mergeButton").x, create.x + 284 + 24)
        compare(posOf("editButton").x, create.x)
        compare(posOf("editButton").y, create.y + 120 + 24)
        compare(posOf("convertButton").x, posOf("mergeButton").x)
        compare(posOf("convertButton").y, posOf("editButton").y)
        compare(findChild(part("createButton"), "description").text, "A new blank PDF")
        resize(641, 600)
        compare(findChild(part("createButton"), "description").text,
                "Start a new PDF\nfrom a blank page")
    }

    function test_recentRowsOpenTheirDocument() {
        recentFilesModel.setFiles(["file:///docs/new.pdf", "file:///docs/old report.pdf"])
        var rows = visibleRows()
        compare(rows.length, 2)
        compare(rows[0].height, 45)
        mouseClick(rows[1])
        compare(modelController.callsNamed("openDocument"),
                ['openDocument({"url":"file:///docs/old report.pdf","method":"RECENT"})'])
    }

    function test_clearButtonFollowsTheList() {
        var clear = part("clearRecentButton")
        compare(visibleRows().length, 0)
        verify(!clear.enabled)
        mouseClick(clear)
        compare(guiController.callsNamed("clearRecentClicked").length, 0)
        recentFilesModel.setFiles(["file:///docs/a.pdf"])
        verify(clear.enabled)
        mouseClick(clear)
        compare(guiController.callsNamed("clearRecentClicked").length, 1)
    }

    function test_largeButtonsAct_data() {
        return [
            { tag: "create", button: "createButton", call: 'createNewFile("START_PAGE")' },
            { tag: "merge", button: "mergeButton", call: "openMergeWindow()" },
            { tag: "convert", button: "convertButton", call: 'requestConvertWindow("START_PAGE")' },
        ]
    }
    function test_largeButtonsAct(data) {
        mouseClick(part(data.button))
        compare(mainWindow.calls, [data.call])
        compare(dialogs.length, 0)
    }

    // Browse and Edit open the file dialog; what is chosen there opens by their own method.
    function test_browseButtonsOpenTheFileDialog_data() {
        return [
            { tag: "browse", button: "browseButton", method: "BROWSE", editFrom: -1 },
            { tag: "edit", button: "editButton", method: "BROWSE_WITH_EDIT", editFrom: 3 },
        ]
    }
    function test_browseButtonsOpenTheFileDialog(data) {
        mainWindow.currentIndex = 3
        mouseClick(part(data.button))
        compare(dialogs.length, 1)
        dialogs[0].onAcceptedHandler(["file:///docs/a.pdf", "http://remote/b.pdf"])
        compare(modelController.callsNamed("openDocuments"),
                ['openDocuments({"urls":["file:///docs/a.pdf"],"method":"' + data.method + '"})'])
        compare(mainWindow.firstEnableEditTab, data.editFrom)
    }

    function test_openingTheStartPageTellsTheMenuBar() {
        rootLayout.startPageOpened()
        verify(mainMenu.isStartPageOpened)
        verify(!mainMenu.isAnyPageSelected)
        verify(!mainMenu.areAllPagesSelected)
    }
}
