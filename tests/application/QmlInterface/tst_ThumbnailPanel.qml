import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// The thumbnail panel's side bar of page actions and its insertion markers.
TestCase {
    id: test
    name: "ThumbnailPanel"
    when: window.visible

    Window {
        id: window
        width: 300
        height: 450
        visible: true
    }

    // What the side bar reaches through the window's ids.
    property QtObject mainMenu: QtObject {
        property bool isClipboardEmpty: true
        property bool isAnyPageSelected: false
        property bool areAllPagesSelected: false
        signal rotateLeft()
    }
    property QtObject pageModel: QtObject {
        property bool extractProtected: false
        function isExtractingPagesProtected() { return extractProtected }
    }
    property Item thumbnails: Item {
        property var selectedItems: []
        property int count: 4
        property var pageModel: test.pageModel
        property int dropIndex: -1
        property bool dragActive: false
        property bool filesDragged: false
        property bool isFsp: false
    }
    property QtObject mainWindow: QtObject {
        function activeContentView() { return { thumbnailList: test.thumbnails } }
    }

    property Item sideBar

    function init() {
        modelController.reset()
        statisticsController.reset()
        mainMenu.isClipboardEmpty = true
        pageModel.extractProtected = false
        thumbnails.selectedItems = []
        sideBar = Qt.createComponent("qrc:/components/elements/FspSideBar.qml")
                .createObject(window.contentItem, { panel: thumbnails, height: 400 })
    }
    function cleanup() { sideBar.destroy() }

    function elements() { return Array.prototype.slice.call(sideBar.elements.children) }

    // Order: add page, append file, copy, paste, rotate, delete, extract, save as image.
    function test_enabledElements_data() {
        return [
            { tag: "nothing selected", selection: [], clipboardEmpty: false, protectedDoc: false,
              enabled: [true, true, false, false, false, false, false, false] },
            { tag: "some selected, nothing copied", selection: [1, 2], clipboardEmpty: true, protectedDoc: false,
              enabled: [true, true, true, false, true, true, true, true] },
            { tag: "all selected, pages copied", selection: [0, 1, 2, 3], clipboardEmpty: false, protectedDoc: false,
              enabled: [true, true, true, true, true, false, true, true] },
            { tag: "extracting forbidden", selection: [2], clipboardEmpty: false, protectedDoc: true,
              enabled: [true, true, true, true, true, true, false, false] },
        ]
    }
    function test_enabledElements(data) {
        thumbnails.selectedItems = data.selection
        mainMenu.isClipboardEmpty = data.clipboardEmpty
        pageModel.extractProtected = data.protectedDoc
        compare(elements().map(function(e) { return e.buttonEnabled }), data.enabled)
    }

    function test_minimizedShowsIconsOnly() {
        var toggle = sideBar.children[0]
        compare(toggle.text, "Hide sidebar")
        compare(elements()[0].button.text, "Add page")
        mouseClick(toggle)
        compare(sideBar.width, 54)
        compare(toggle.text, "Show sidebar")
        compare(elements().map(function(e) { return [e.width, e.button.text] }),
                elements().map(function() { return [54, ""] }))
        mouseClick(toggle)
        compare(sideBar.width, 170)
        compare(elements()[7].width, 170)
    }

    function test_toolTipsNameTheShortcut() {
        compare(elements()[2].text, "Copy pages (Ctrl+T)")
        compare(elements()[4].text, "Rotate pages")
    }

    function test_actionsTakeTheSelection_data() {
        return [
            { tag: "rotate", element: 4, call: "rotatePages", expected: "rotatePages([1,3],true)", action: "ROTATE" },
            { tag: "copy", element: 2, call: "copyPages", expected: "copyPages([1,3])", action: "COPY" },
            { tag: "paste after the last selected", element: 3, call: "pastePages", expected: "pastePages(3)",
              action: "PASTE" },
        ]
    }
    function test_actionsTakeTheSelection(data) {
        thumbnails.selectedItems = [1, 3]
        mainMenu.isClipboardEmpty = false
        mouseClick(elements()[data.element])
        compare(modelController.callsNamed(data.call), [data.expected])
        compare(statisticsController.callsNamed("trackPageAction"),
                ["trackPageAction(\"" + data.action + "\",\"SIDEBAR\")"])
    }

    // A marker shows only where the drop would change something.
    function test_dropMarkerOpacity_data() {
        return [
            { tag: "pages moved elsewhere", pagesDragged: true, files: false, selection: [1], at: 3, opacity: 0.8 },
            { tag: "pages onto their own place", pagesDragged: true, files: false, selection: [1, 2], at: 2,
              opacity: 0 },
            { tag: "pages right after themselves", pagesDragged: true, files: false, selection: [1], at: 2,
              opacity: 0 },
            { tag: "files anywhere", pagesDragged: false, files: true, selection: [1], at: 1, opacity: 0.8 },
            { tag: "nothing dragged", pagesDragged: false, files: false, selection: [1], at: 3, opacity: 0 },
        ]
    }
    function test_dropMarkerOpacity(data) {
        thumbnails.selectedItems = data.selection
        thumbnails.dragActive = data.pagesDragged
        thumbnails.filesDragged = data.files
        thumbnails.dropIndex = data.at
        var area = Qt.createComponent("qrc:/components/elements/PreviewItemDropArea.qml")
                .createObject(window.contentItem, { panel: thumbnails, dropIndex: data.at, width: 178, height: 194 })
        var marker = area.children[0]
        verify(marker.visible)
        compare(marker.opacity, data.opacity)
        thumbnails.dropIndex = data.at + 1
        verify(!marker.visible)
        area.destroy()
    }

    // A document tab around a whole panel: its tab state and its page model.
    property QtObject contentView: QtObject {
        property bool isActive: true
        property int previewState: 0
        signal viewModeChanged()
    }
    property QtObject rootLayout: QtObject {
        property var thisModel: ListModel {
            ListElement { previewData: 0 }
            ListElement { previewData: 0 }
            ListElement { previewData: 0 }
            function isEditPagesProtected() { return false }
            function isExtractingPagesProtected() { return false }
        }
        signal contentViewOpened()
    }

    function makePanel() {
        return Qt.createComponent("qrc:/components/elements/PreviewArea.qml")
                .createObject(window.contentItem, { width: 400, height: 400 })
    }

    function test_menuBarPageActionsReachOnlyTheActiveTab_data() {
        return [
            { tag: "active", active: true, calls: ["rotatePages([2],false)"] },
            { tag: "in the background", active: false, calls: [] },
        ]
    }
    function test_menuBarPageActionsReachOnlyTheActiveTab(data) {
        var panel = makePanel()
        contentView.isActive = data.active
        panel.selectedItems = [2]
        mainMenu.rotateLeft()
        compare(modelController.callsNamed("rotatePages"), data.calls)
        panel.destroy()
        contentView.isActive = true
    }

    function test_selectionSetsTheMenuBarFlags() {
        var panel = makePanel()
        panel.selectedItems = [0, 1, 2]
        verify(mainMenu.isAnyPageSelected)
        verify(mainMenu.areAllPagesSelected)
        panel.selectedItems = []
        verify(!mainMenu.isAnyPageSelected)
        panel.destroy()
    }

    // The thumbnails give room to the hide button beside them, or to the side bar in FSP.
    function test_thumbnailAreaWidth_data() {
        return [
            { tag: "beside the pages", state: 0, width: 400 - 16 },
            { tag: "full screen", state: 2, width: 400 - 170 },
        ]
    }
    function test_thumbnailAreaWidth(data) {
        contentView.previewState = data.state
        var panel = makePanel()
        compare(panel.view.width, data.width)
        panel.destroy()
        contentView.previewState = 0
    }

    // Switched to full screen on page 100 of 300, the wider grid shows that page, framed.
    function test_fullScreenOpensAtTheCurrentPage() {
        var shortModel = rootLayout.thisModel
        rootLayout.thisModel = Qt.createQmlObject("import QtQuick 2.15; ListModel {"
                + " function isEditPagesProtected() { return false }"
                + " function isExtractingPagesProtected() { return false } }", test)
        for (var i = 0; i < 300; ++i)
            rootLayout.thisModel.append({ previewData: 0 })
        var panel = makePanel()
        panel.width = 220
        var grid = findChild(panel, "previewList")
        panel.currentIndex = 99
        contentView.viewModeChanged()
        contentView.previewState = 2
        panel.width = 1200
        contentView.viewModeChanged()
        grid.forceLayout()
        var current = grid.currentItem
        verify(current)
        verify(current.y >= grid.contentY && current.y + current.height <= grid.contentY + grid.height,
               "page 100 at " + current.y + ", view from " + grid.contentY)
        compare(grid.highlightItem.y, current.y)
        compare(grid.highlightItem.x, current.x)
        panel.destroy()
        contentView.previewState = 0
        rootLayout.thisModel = shortModel
    }

    function test_emptyAreaPasteGoesAfterTheLastPage_data() {
        return [
            { tag: "beside the pages", state: 0, source: "CONTEXT_PREVIEW" },
            { tag: "full screen", state: 2, source: "CONTEXT_FSP" },
        ]
    }
    function test_emptyAreaPasteGoesAfterTheLastPage(data) {
        contentView.previewState = data.state
        var panel = makePanel()
        panel.pasteAtEnd()
        compare(modelController.callsNamed("pastePages"), ["pastePages(2)"])
        compare(statisticsController.callsNamed("trackPageAction"),
                ["trackPageAction(\"PASTE\",\"" + data.source + "\")"])
        panel.destroy()
        contentView.previewState = 0
    }
}
