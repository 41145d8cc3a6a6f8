import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/CommonConstants.js" as CommonConstants
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/FontRules.js" as FontRules
import "qrc:/components/js/ToolbarLayout.js" as ToolbarLayout
import "qrc:/components/js/ZoomRules.js" as ZoomRules

// The toolbar, its zoom group and zoom field inside a stand-in document view.
TestCase {
    id: test
    name: "Toolbar"
    when: windowShown
    // Shown, so that the controls under test take clicks.
    visible: true
    width: 1280
    height: 200

    readonly property var modes: CommonConstants.previewSizeModes

    Item {
        id: applicationRoot
        width: 1280
        height: 690
        property int presentations: 0
        function enterPresentationMode() { ++presentations }
    }

    QtObject {
        id: mainToolTip
        property string shown: ""
        function show(text, x, y) { shown = text }
        function hide() { shown = "" }
    }

    QtObject {
        id: pageModel
        property bool hasChanges: false
        property bool editProtected: false
        property bool pagesProtected: false
        property bool printProtected: false
        signal setSearchResultsCount(int count)
        signal setFont(string fontName, bool isBold, bool isItalic, double fontSizeF)
        function isEditContentProtected() { return editProtected }
        function isEditPagesProtected() { return pagesProtected }
        function isPrintProtected() { return printProtected }
        property int nextImageId: -1
        function searchText(page, text) { modelController.record("searchText", arguments) }
        function applyChangesToPdf() { modelController.record("applyChangesToPdf", arguments) }
        function zoomChosen() { modelController.record("zoomChosen", arguments) }
        function addImage(page, url, x, y) {
            modelController.record("addImage", arguments)
            return nextImageId
        }
    }

    Item {
        id: rootLayout
        property var thisModel: pageModel
        property string thisFilePath: "file:///tmp/toolbar.pdf"
        property bool isEdit: false
        property bool isAddTextModeEnabled: false
        signal contentViewOpened()
    }

    // Pages 400 x 800 points in a view where fit width is 150 % and fit height 75 %.
    Item {
        id: fakePagesView
        width: 400 * 1.5 + CommonConstants.contentScrollWidth
        // Fit height leaves out the room above the first page.
        height: 800 * 0.75 + CommonConstants.pagesViewToolbarTopMargin
        property int currentIndex: 2
        property Item selectedPageObject: null
        readonly property var measuredPage: ({ imageOriginalWidth: 400, imageOriginalHeight: 800 })
        property var page: measuredPage
        signal measured()
        signal requestZoomIn()
        signal requestZoomOut()
        signal highlightEditButton()
        property var selectedControl: null
        function getCurrentPageItemInstance() { return page }
        function getFlickable() { return null }
        function deselectObjects() {}
        function zoomKeepingAnchor(applyZoom) { applyZoom() }
        function createImageControlComponent(pageItem, id) {
            return { id: id, select: function() { fakePagesView.selectedControl = this } }
        }
    }

    Item {
        id: contentView
        property bool isActive: true
        property int previewState: CommonConstants.previewStates.Original
        property int sideBarState: CommonConstants.sideBarStates.Disabled
        readonly property int sideBarWidth: 170
        property int zoomMode: CommonConstants.previewSizeModes.ActualSize
        property Item pagesView: fakePagesView
        property var protectedErrors: []
        signal actualSizeRequested()
        signal fitToWidth()
        signal fitToHeight()
        signal documentZoomIn()
        signal documentZoomOut()
        signal viewModeChanged()
        function focusPages() {}
        function setZoomMode(mode) { zoomMode = mode }
        function setSideBarState(state) { sideBarState = state }
        function fileProtectedError(source) { protectedErrors.push(source) }
    }

    SignalSpy { id: acceptedSpy; signalName: "zoomAccepted" }

    function create(file, properties) {
        var component = Qt.createComponent("qrc:/components/elements/" + file)
        verify(component.status === Component.Ready, component.errorString())
        var item = component.createObject(test, properties || {})
        verify(item)
        return item
    }
    function child(root, name) {
        for (var i = 0; i < root.children.length; ++i) {
            var item = root.children[i]
            if (item.objectName === name)
                return item
            var found = child(item, name)
            if (found)
                return found
        }
        return null
    }
    function typeInto(input, text) {
        input.forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    function init() {
        toolbarHandler.reset()
        statisticsController.reset()
        modelController.reset()
        contentView.protectedErrors = []
        contentView.zoomMode = modes.ActualSize
        contentView.sideBarState = CommonConstants.sideBarStates.Disabled
        pageModel.hasChanges = false
        pageModel.editProtected = false
        pageModel.pagesProtected = false
        pageModel.printProtected = false
    }

    function test_layoutFlags_data() {
        return [
            { tag: "wide, edit shown", w: 1280, search: true, edit: true, fsp: false,
              hide: false, counter: true, noTexts: false },
            { tag: "700, edit shown, search open", w: 700, search: true, edit: true, fsp: false,
              hide: false, counter: false, noTexts: true },
            { tag: "700, edit shown, search closed", w: 700, search: false, edit: true, fsp: false,
              hide: false, counter: true, noTexts: true },
            { tag: "650, edit hidden, search open", w: 650, search: true, edit: false, fsp: false,
              hide: true, counter: false, noTexts: true },
            { tag: "651, edit hidden, search open", w: 651, search: true, edit: false, fsp: false,
              hide: false, counter: false, noTexts: true },
            { tag: "900, edit shown, search closed", w: 900, search: false, edit: true, fsp: false,
              hide: false, counter: true, noTexts: false },
            { tag: "900, edit shown, search open", w: 900, search: true, edit: true, fsp: false,
              hide: false, counter: true, noTexts: true },
            { tag: "thumbnail page, narrow", w: 600, search: false, edit: true, fsp: true,
              hide: false, counter: true, noTexts: true },
            { tag: "thumbnail page, 800", w: 800, search: false, edit: true, fsp: true,
              hide: false, counter: true, noTexts: false },
        ]
    }
    function test_layoutFlags(data) {
        compare(ToolbarLayout.isFullscreenAndZoomHide(data.w, data.search, data.edit), data.hide)
        compare(ToolbarLayout.isPageCounterVisible(data.w, data.search, data.edit, data.fsp),
                data.counter)
        compare(ToolbarLayout.isTextInButtonsHide(data.w, data.search, data.edit, data.fsp),
                data.noTexts)
    }

    function test_narrowGaps_data() {
        return [
            { tag: "wide", w: 1280, search: true, fullscreen: true, zoom: 16, thumbnails: 16 },
            { tag: "narrow, search closed", w: 600, search: false, fullscreen: true, zoom: 16,
              thumbnails: 16 },
            { tag: "606, search open", w: 606, search: true, fullscreen: true, zoom: 11,
              thumbnails: 16 },
            { tag: "600, search open", w: 600, search: true, fullscreen: true, zoom: 8,
              thumbnails: 13 },
            { tag: "600, full screen hidden", w: 600, search: true, fullscreen: false, zoom: 8,
              thumbnails: 16 },
            { tag: "595, search open", w: 595, search: true, fullscreen: true, zoom: 8,
              thumbnails: 8 },
        ]
    }
    function test_narrowGaps(data) {
        compare(ToolbarLayout.zoomGap(data.w, data.search), data.zoom)
        compare(ToolbarLayout.thumbnailsGap(data.w, data.search, data.fullscreen), data.thumbnails)
    }

    // Reads one value off a fresh component.
    function readFrom(file, properties, read) {
        var item = create(file, properties)
        var value = read(item)
        item.destroy()
        return value
    }
    function test_geometryAndFaces_data() {
        var linux = Qt.platform.os === "linux"
        return [
            { tag: "drag picture width", expected: 162,
              read: function() { return readFrom("Thumbnail.qml", {}, function(t) { return t.width }) } },
            { tag: "drag picture height", expected: 116,
              read: function() { return readFrom("Thumbnail.qml", {}, function(t) { return t.height }) } },
            { tag: "zoom group", expected: 209,
              read: function() { return readFrom("ZoomItem.qml", {}, function(z) { return z.width }) } },
            { tag: "zoom group without fit buttons", expected: 209,
              read: function() {
                  return readFrom("ZoomItem.qml", { buttonsHidden: true }, function(z) { return z.width })
              } },
            { tag: "zoom out keeps its place without fit buttons", expected: 28 + 8 + 28 + 16,
              read: function() {
                  return readFrom("ZoomItem.qml", { buttonsHidden: true },
                                  function(z) { return child(z, "zoomOutButton").x })
              } },
            { tag: "Verdana on macOS", expected: "Verdana",
              read: function() { return CommonConstants.fontOn("osx", "Verdana") } },
            { tag: "Tahoma on Windows", expected: "Tahoma",
              read: function() { return CommonConstants.fontOn("windows", "Tahoma") } },
            { tag: "Tahoma on Linux", expected: "DejaVu Sans",
              read: function() { return CommonConstants.fontOn("linux", "Tahoma") } },
            { tag: "zoom field face here", expected: linux ? "DejaVu Sans" : "Tahoma",
              read: function() {
                  return readFrom("ZoomCombo.qml", {},
                                  function(c) { return child(c, "zoomInput").font.family })
              } },
            { tag: "tool tip face here", expected: linux ? "DejaVu Sans" : "Lucida Sans Unicode Regular",
              read: function() {
                  return readFrom("MainToolTip.qml", {}, function(t) { return t.children[0].font.family })
              } },
            { tag: "dialog face here", expected: linux ? "DejaVu Sans" : "Verdana",
              read: function() { return CommonConstants.dialogFont } },
            { tag: "memory storage", expected: 0,
              read: function() { return CommonConstants.storageType.Memory } },
        ]
    }
    function test_geometryAndFaces(data) {
        compare(data.read(), data.expected)
    }

    function test_zoomSteps() {
        var zoom = create("ZoomItem.qml")
        var seen = []
        for (var i = 0; i < 3; ++i) {
            zoom.stepZoom(true)
            seen.push(zoom.zoomValue)
        }
        compare(seen, [110, 121, 133])
        zoom.zoomValue = 100
        zoom.stepZoom(false)
        compare(zoom.zoomValue, 90)
        zoom.zoomValue = 9
        zoom.stepZoom(true)
        compare(zoom.zoomValue, 10)
        zoom.zoomValue = 780
        zoom.stepZoom(true)
        zoom.stepZoom(true)
        compare(zoom.zoomValue, 800)
        zoom.zoomValue = 1
        zoom.stepZoom(false)
        compare(zoom.zoomValue, 1)
        zoom.destroy()
    }

    // Each zoom value checks the fit button it equals and sets the matching size mode.
    function test_fitButtonStates_data() {
        return [
            { tag: "fit width", zoom: 150, width: true, height: false, mode: modes.FitToWidth },
            { tag: "fit height", zoom: 75, width: false, height: true, mode: modes.FitToHeight },
            { tag: "actual size", zoom: 100, width: false, height: false, mode: modes.ActualSize },
            { tag: "free", zoom: 133, width: false, height: false, mode: modes.FreeSize },
        ]
    }
    function test_fitButtonStates(data) {
        var zoom = create("ZoomItem.qml", { zoomValue: 42 })
        toolbarHandler.reset()
        zoom.zoomValue = data.zoom
        compare(zoom.fitWidthChecked, data.width)
        compare(zoom.fitHeightChecked, data.height)
        compare(contentView.zoomMode, data.mode)
        compare(zoom.zoomCombo.editText, data.zoom + "%")
        // The zoom goes with this view's document, whichever tab is current.
        compare(toolbarHandler.calls,
                ["onContentZoomChanged(" + data.zoom + ",\"" + rootLayout.thisFilePath + "\")"])
        zoom.destroy()
    }

    // A new document draws nothing until the zoom of its first pages is known: a fit that waits
    // for the page sizes holds them until the page is measured; the thumbnail grid fits nothing.
    function test_zoomIsChosenOnceAWaitingFitHasThePageSizes_data() {
        return [
            { tag: "pages shown", state: CommonConstants.previewStates.Original, early: false },
            { tag: "thumbnail grid", state: CommonConstants.previewStates.FSP, early: true },
        ]
    }
    function test_zoomIsChosenOnceAWaitingFitHasThePageSizes(data) {
        var zoom = create("ZoomItem.qml")
        contentView.previewState = data.state
        fakePagesView.page = { imageOriginalWidth: 0, imageOriginalHeight: 0 }
        modelController.reset()
        contentView.fitToWidth()
        rootLayout.contentViewOpened()
        compare(modelController.callsNamed("zoomChosen").length > 0, data.early)
        fakePagesView.page = fakePagesView.measuredPage
        fakePagesView.measured()
        compare(zoom.zoomValue, 150)
        verify(modelController.callsNamed("zoomChosen").length > 0)
        contentView.previewState = CommonConstants.previewStates.Original
        zoom.destroy()
    }

    function test_fitButtonClicks() {
        var zoom = create("ZoomItem.qml")
        var fitWidth = child(zoom, "fitWidthButton")
        mouseClick(fitWidth)
        compare(zoom.zoomValue, 150)
        verify(zoom.fitWidthChecked)
        compare(contentView.zoomMode, modes.FitToWidth)
        mouseClick(fitWidth)
        verify(!zoom.fitWidthChecked)
        compare(contentView.zoomMode, modes.FreeSize)
        compare(zoom.zoomValue, 150)
        compare(statisticsController.callsNamed("trackFitTo"),
                ['trackFitTo("TOOLBAR","WIDTH")', 'trackFitTo("TOOLBAR","WIDTH")'])
        zoom.destroy()
    }

    // The user let go of a fit at its value; asking for a fit again turns its mode back on.
    function test_aFitAtTheZoomItHasTurnsItsModeOn_data() {
        return [
            { tag: "fit width from the menu", zoom: 150, width: true, mode: modes.FitToWidth,
              ask: function(zoom) { contentView.fitToWidth() } },
            { tag: "fit height from the zoom list", zoom: 75, width: false, mode: modes.FitToHeight,
              ask: function(zoom) { zoom.zoomCombo.commandChosen("Fit height") } },
        ]
    }
    function test_aFitAtTheZoomItHasTurnsItsModeOn(data) {
        var zoom = create("ZoomItem.qml", { buttonsHidden: true, zoomValue: data.zoom })
        child(zoom, "fitWidthButton").checked = false
        child(zoom, "fitHeightButton").checked = false
        contentView.zoomMode = modes.FreeSize
        data.ask(zoom)
        compare(zoom.fitWidthChecked, data.width)
        compare(zoom.fitHeightChecked, !data.width)
        compare(contentView.zoomMode, data.mode)
        compare(zoom.zoomValue, data.zoom)
        zoom.destroy()
    }

    function test_windowResizeRefitsTheCheckedFit() {
        var zoom = create("ZoomItem.qml")
        zoom.fitWidth()
        verify(zoom.fitWidthChecked)
        var viewWidth = fakePagesView.width
        fakePagesView.width = 400 * 2 + CommonConstants.contentScrollWidth
        applicationRoot.width = 1000
        tryCompare(zoom, "zoomValue", 200)
        verify(zoom.fitWidthChecked)
        fakePagesView.width = viewWidth
        applicationRoot.width = 1280
        tryCompare(zoom, "zoomValue", 150)
        zoom.destroy()
    }

    // The text side bar narrows the pages; fit width lets go instead of shrinking them.
    function test_textSideBarEndsFitWidth() {
        var zoom = create("ZoomItem.qml")
        zoom.fitWidth()
        verify(zoom.fitWidthChecked)
        contentView.sideBarState = CommonConstants.sideBarStates.TextSideBar
        verify(!zoom.fitWidthChecked)
        compare(contentView.zoomMode, modes.FreeSize)
        compare(zoom.zoomValue, 150)
        zoom.destroy()
    }

    // A view without a page has no fit value; the zoom stays where it is.
    function test_fitWithoutPageKeepsZoom() {
        var zoom = create("ZoomItem.qml", { zoomValue: 120 })
        contentView.pagesView = null
        contentView.fitToWidth()
        contentView.fitToHeight()
        contentView.pagesView = fakePagesView
        compare(zoom.zoomValue, 120)
        zoom.destroy()
    }

    // typed: keys typed into the focused field; key: the key that ends the input.
    function test_zoomFieldInput_data() {
        return [
            { tag: "number", typed: "250", key: Qt.Key_Return, accepted: [250], text: "100%" },
            { tag: "zero is cleared", typed: "0", key: null, accepted: [], text: "" },
            { tag: "empty shows zoom again", typed: "0", key: Qt.Key_Enter, accepted: [],
              text: "100%" },
            { tag: "above range refused", typed: "1234", key: Qt.Key_Return, accepted: [123],
              text: "100%" },
            { tag: "escape accepts", typed: "75", key: Qt.Key_Escape, accepted: [75],
              text: "100%" },
            { tag: "up steps to next entry", typed: "", key: Qt.Key_Up, accepted: [125],
              text: "100" },
            { tag: "down steps to previous entry", typed: "", key: Qt.Key_Down, accepted: [75],
              text: "100" },
        ]
    }
    function test_zoomFieldInput(data) {
        // zoomValue stays 100: the field reports, the zoom group decides.
        var combo = create("ZoomCombo.qml")
        acceptedSpy.target = combo
        acceptedSpy.clear()
        var input = child(combo, "zoomInput")
        typeInto(input, data.typed)
        if (data.key !== null)
            keyClick(data.key)
        var accepted = []
        for (var i = 0; i < acceptedSpy.count; ++i)
            accepted.push(acceptedSpy.signalArguments[i][0])
        compare(accepted, data.accepted)
        compare(input.text, data.text)
        combo.destroy()
    }

    function test_zoomFieldLosingFocusAccepts() {
        var combo = create("ZoomCombo.qml", { zoomValue: 150 })
        var input = child(combo, "zoomInput")
        typeInto(input, "")
        compare(input.text, "150")
        compare(combo.textMargin, 5)
        input.focus = false
        test.forceActiveFocus()
        compare(input.text, "150%")
        combo.destroy()
    }

    function test_zoomListChoices_data() {
        return [
            { tag: "other entry", entry: "200%", accepted: [200], commands: [] },
            { tag: "entry equal to field", entry: "100%", accepted: [], commands: [] },
            { tag: "fit width", entry: "Fit width", accepted: [], commands: ["Fit width"] },
        ]
    }
    function test_zoomListChoices(data) {
        var combo = create("ZoomCombo.qml", { buttonsHidden: true })
        combo.showZoom()
        acceptedSpy.target = combo
        acceptedSpy.clear()
        var commands = []
        combo.commandChosen.connect(function(entry) { commands.push(entry) })
        combo.choose(data.entry)
        compare(acceptedSpy.count, data.accepted.length)
        if (data.accepted.length > 0)
            compare(acceptedSpy.signalArguments[0][0], data.accepted[0])
        compare(commands, data.commands)
        combo.destroy()
    }

    // The list is made on the first click on the arrow; a choice, a click beside the field or
    // a second click on the arrow closes it.
    function test_zoomListOpensFromTheArrow_data() {
        return [
            { tag: "choice", close: function(combo) { combo.choose("200%") } },
            { tag: "arrow again", close: function(combo) { mouseClick(combo, 55, 14) } },
            { tag: "beside the field", close: function(combo) { mouseClick(combo, -40, 14) } },
        ]
    }
    function test_zoomListOpensFromTheArrow(data) {
        var combo = create("ZoomCombo.qml", { zoomValue: 150 })
        combo.x = 200
        verify(!child(combo, "zoomList"))
        mouseClick(combo, 55, 14)
        var list = child(combo, "zoomList")
        verify(list)
        tryCompare(list, "opened", true)
        data.close(combo)
        tryCompare(list, "opened", false)
        combo.destroy()
    }

    function test_zoomFieldRules_data() {
        return [
            { tag: "margin one digit", value: ZoomRules.textMargin("5"), expected: 10 },
            { tag: "margin with percent", value: ZoomRules.textMargin("5%"), expected: 8 },
            { tag: "margin four chars", value: ZoomRules.textMargin("100%"), expected: 5 },
            { tag: "list with buttons", value: ZoomRules.entries(false, false).length, expected: 8 },
            { tag: "list without buttons",
              value: ZoomRules.entries(true, false).slice(8),
              expected: ["Fit height", "Fit width", "Enter fullscreen"] },
            { tag: "step up past the list", value: ZoomRules.steppedZoom(500, true), expected: 500 },
            { tag: "step down between entries", value: ZoomRules.steppedZoom(130, false),
              expected: 125 },
            { tag: "current entry while fit width checked",
              value: ZoomRules.currentIndex(ZoomRules.entries(true, false), "150%", true, false),
              expected: 9 },
            { tag: "current entry equal to text",
              value: ZoomRules.currentIndex(ZoomRules.entries(false, false), "50%", false, false),
              expected: 6 },
        ]
    }
    function test_zoomFieldRules(data) {
        compare(data.value, data.expected)
    }

    function test_fontSizes_data() {
        return [
            { tag: "known size", size: 14, index: 6, count: 17 },
            { tag: "between", size: 13.5, index: 6, count: 18 },
            { tag: "rounded", size: 13.456, index: 6, count: 18, text: "13.46" },
            { tag: "above all", size: 72, index: 17, count: 18 },
            { tag: "below all", size: 5, index: 0, count: 18 },
        ]
    }
    function test_fontSizes(data) {
        var result = FontRules.withSize(FontRules.defaultSizes, data.size)
        compare(result.index, data.index)
        compare(result.sizes.length, data.count)
        compare(result.sizes[data.index], data.text || String(data.size))
    }

    function test_fontStyles() {
        compare(FontRules.styleName(true, true), "Bold Italic")
        compare(FontRules.styleName(false, true), "Italic")
        compare(FontRules.styleName(false, false), "Regular")
        compare(FontRules.stylesFor("Symbol"), ["Regular"])
        compare(FontRules.stylesFor("Arial").length, 4)
        compare(FontRules.familyIndex(FontRules.families(false), "Courier New"), 2)
        compare(FontRules.familyIndex(FontRules.families(false), "Wingdings"), 0)
        compare(FontRules.withFamily(FontRules.families(false), "CMR10"),
                ["Times New Roman", "Arial", "Courier New", "CMR10"])
        compare(FontRules.withFamily(FontRules.families(false), "Arial").length, 3)
    }

    // A text lifted from the page shows its font, a family the list lacks too, and showing it
    // changes nothing: only a choice in a list goes to the selected text, with the text's own
    // family and its size unrounded.
    function test_textSideBarFollowsLiftedText() {
        var overlay = Qt.createQmlObject("import QtQuick 2.15; Item { objectName: 'TextTransformItem';"
                                         + " property var fonts: [];"
                                         + " function setFont(f, s, p) { fonts.push([f, s, p]) }"
                                         + " Item {} }", test)
        fakePagesView.selectedPageObject = overlay.children[0]
        var element = create("TextSideBarElement.qml")
        compare([element.getFontFamily(), element.getFontStyle(), element.getFontPointSizeF()],
                ["Arial", "Regular", 12])
        pageModel.setFont("Courier New", true, false, 13.5)
        compare([element.getFontFamily(), element.getFontStyle(), element.getFontPointSizeF()],
                ["Courier New", "Bold", 13.5])
        compare(element.sizes.slice(5, 8), ["12", "13.5", "14"])
        pageModel.setFont("CMR10", true, true, 9.96264)
        compare([element.getFontFamily(), element.getFontStyle(), element.getFontPointSizeF()],
                ["CMR10", "Bold Italic", 9.96264])
        compare(element.families.length, 4)
        compare(overlay.fonts, [])
        element.applyFont()
        compare(overlay.fonts, [["CMR10", "Bold Italic", 9.96264]])
        fakePagesView.selectedPageObject = null
        element.destroy()
        overlay.destroy()
    }

    function test_sideBarShowsMatchCount() {
        contentView.sideBarState = CommonConstants.sideBarStates.SearchSideBar
        var sideBar = create("SideBar.qml", { height: 100 })
        var count = child(sideBar, "searchMatchCount")
        verify(!count.visible)
        pageModel.setSearchResultsCount(155)
        verify(count.visible)
        compare(count.text, "Find: 155")
        sideBar.destroy()
    }

    // The chosen image goes onto the current page, and its new object is selected in edit mode.
    function test_addImageFromSubToolbar_data() {
        return [
            { tag: "added", id: 7, selected: 7, edit: true, tracked: ['trackAddImage("TOOLBAR")'] },
            { tag: "refused", id: -1, selected: null, edit: false, tracked: [] },
        ]
    }
    function test_addImageFromSubToolbar(data) {
        var dialogs = []
        Dialogs.observers = [function(d) { dialogs.push(d) }]
        pageModel.nextImageId = data.id
        fakePagesView.selectedControl = null
        rootLayout.isEdit = false
        rootLayout.isAddTextModeEnabled = true
        var bar = create("SubToolbar.qml", { width: 900 })
        mouseClick(child(bar, "addImageButtonSubToolbar"))
        compare(dialogs.length, 1)
        dialogs[0].onAcceptedHandler("file:///home/user/Pictures/logo.png")
        compare(modelController.callsNamed("addImage"),
                ['addImage(2,"file:///home/user/Pictures/logo.png",0,0)'])
        compare(fakePagesView.selectedControl ? fakePagesView.selectedControl.id : null, data.selected)
        compare(rootLayout.isEdit, data.edit)
        compare(rootLayout.isAddTextModeEnabled, !data.edit)
        compare(statisticsController.callsNamed("trackAddImage"), data.tracked)
        Dialogs.observers = []
        dialogs[0].destroy()
        bar.destroy()
        rootLayout.isEdit = false
        rootLayout.isAddTextModeEnabled = false
    }

    // The font panel opening beside the bar narrows it by the panel's width: a button stays
    // under the pointer, unless the narrower bar has no room for the buttons there.
    function test_subToolbarButtonsStayWhenThePanelOpens_data() {
        return [
            { tag: "wide window", width: 900, stays: true },
            { tag: "narrow window", width: 500, stays: false },
        ]
    }
    function test_subToolbarButtonsStayWhenThePanelOpens(data) {
        var bar = create("SubToolbar.qml", { width: data.width })
        var text = child(bar, "addTextButtonSubToolbar")
        var signature = child(bar, "addSignatureButtonSubToolbar")
        var before = text.mapToItem(test, 0, 0).x
        contentView.sideBarState = CommonConstants.sideBarStates.TextSideBar
        bar.width = data.width - contentView.sideBarWidth
        compare(text.mapToItem(test, 0, 0).x === before, data.stays)
        verify(signature.mapToItem(bar, signature.width, 0).x <= bar.width)
        contentView.sideBarState = CommonConstants.sideBarStates.Disabled
        bar.destroy()
    }

    function test_addTextModeSwitchesEditModeOn() {
        var bar = create("SubToolbar.qml", { width: 900 })
        bar.changeAddTextMode()
        verify(rootLayout.isAddTextModeEnabled)
        verify(rootLayout.isEdit)
        bar.changeAddTextMode()
        verify(!rootLayout.isAddTextModeEnabled)
        verify(rootLayout.isEdit)
        compare(modelController.callsNamed("applyChangesToPdf").length, 2)
        bar.destroy()
        rootLayout.isEdit = false
    }

    // model flags -> Save enabled, Save looks disabled, Print looks disabled, rotation enabled,
    // Thumbnails looks disabled, Edit looks disabled
    function test_protectionMatrix_data() {
        return [
            { tag: "unchanged", changes: false, edit: false, pages: false, print: false,
              expect: [false, false, false, true, false, false] },
            { tag: "changed", changes: true, edit: false, pages: false, print: false,
              expect: [true, false, false, true, false, false] },
            { tag: "edit protected", changes: false, edit: true, pages: false, print: false,
              expect: [true, true, false, false, false, true] },
            { tag: "pages protected", changes: false, edit: false, pages: true, print: false,
              expect: [false, false, false, true, true, false] },
            { tag: "print protected", changes: true, edit: false, pages: false, print: true,
              expect: [true, false, true, true, false, false] },
        ]
    }
    function test_protectionMatrix(data) {
        pageModel.hasChanges = data.changes
        pageModel.editProtected = data.edit
        pageModel.pagesProtected = data.pages
        pageModel.printProtected = data.print
        var toolbar = create("Toolbar.qml", { width: 1280 })
        var save = child(toolbar, "saveButtonToolbar")
        compare([save.buttonEnabled, save.fakeDisabled,
                 child(toolbar, "printButtonToolbar").fakeDisabled,
                 child(toolbar, "turnLeftButtonToolbar").buttonEnabled,
                 child(toolbar, "thumbnailsButtonToolbar").fakeDisabled,
                 child(toolbar, "editButtonToolbar").fakeDisabled], data.expect)
        toolbar.destroy()
    }

    // Protected actions explain themselves instead of running.
    function test_protectedClicks() {
        pageModel.editProtected = true
        pageModel.pagesProtected = true
        pageModel.printProtected = true
        var toolbar = create("Toolbar.qml", { width: 1280 })
        var fspRequests = 0
        toolbar.changeFSPState.connect(function() { ++fspRequests })
        for (var name of ["saveButtonToolbar", "printButtonToolbar", "thumbnailsButtonToolbar",
                          "editButtonToolbar"])
            mouseClick(child(toolbar, name))
        compare(contentView.protectedErrors, ["SAVE", "PRINT", "MANAGE_PAGE", "EDIT"])
        compare(fspRequests, 0)
        verify(!rootLayout.isEdit)
        compare(modelController.callsNamed("printDocument"), [])
        toolbar.destroy()
    }

    // The counter shows where the width rules allow it and the left buttons leave room for it.
    function test_pageCounterPlacement_data() {
        return [
            { tag: "wide", w: 1280, visible: true, x: (1280 - 144) / 2 },
            { tag: "900, moved past the Edit text", w: 900, visible: true, x: 16 + 394 + 16 },
            { tag: "700, no room", w: 700, visible: false },
            { tag: "600, by the rules", w: 600, visible: false },
        ]
    }
    function test_pageCounterPlacement(data) {
        applicationRoot.width = data.w
        var toolbar = create("Toolbar.qml", { width: data.w, pagesCount: 17, currentPage: 1 })
        var counter = child(toolbar, "pageCounterToolbar")
        compare(counter.visible, data.visible)
        if (data.visible)
            compare(counter.x, data.x)
        toolbar.destroy()
        applicationRoot.width = 1280
    }

    function test_searchAndPageField() {
        var toolbar = create("Toolbar.qml", { width: 1280, pagesCount: 17, currentPage: 3 })
        compare(child(toolbar, "turnLeftButtonToolbar").text, "Rotate left")
        mouseClick(child(toolbar, "searchButtonToolbar"))
        compare(contentView.sideBarState, CommonConstants.sideBarStates.SearchSideBar)
        toolbar.activeSearch = true
        var search = child(toolbar, "searchInput")
        tryVerify(function() { return search.activeFocus })
        var field = child(toolbar, "searchFieldToolbar")
        mouseMove(field, field.width / 2, field.height / 2)
        tryCompare(mainToolTip, "shown", "Input text for search!")
        typeInto(search, "mime")
        compare(mainToolTip.shown, "", "the hint would cover the results below")
        keyClick(Qt.Key_Return)
        compare(modelController.callsNamed("searchText"), ['searchText(2,"mime")'])
        compare(statisticsController.callsNamed("trackSearchRequest"), ["trackSearchRequest(4)"])

        var requested = []
        toolbar.gotoRequestedPage.connect(function(page) { requested.push(page) })
        var pageField = child(toolbar, "pageNumberInput")
        typeInto(pageField, "99")
        compare(pageField.text, "9")
        keyClick(Qt.Key_Backspace)
        typeInto(pageField, "12")
        test.forceActiveFocus()
        compare(requested, [12])
        compare(pageField.text, "3")
        typeInto(pageField, "")
        keyClick(Qt.Key_Delete)
        test.forceActiveFocus()
        compare(requested, [12])
        compare(pageField.text, "3")
        toolbar.destroy()
    }

    // A six-digit page number fits its field, and " / count" ends before the next-page arrow.
    function test_pageCounterFitsSixDigits() {
        var toolbar = create("Toolbar.qml", { width: 1280, pagesCount: 100000, currentPage: 99999 })
        var field = child(toolbar, "pageNumberInput")
        verify(field.contentWidth <= field.width, field.contentWidth + " > " + field.width)
        var label = child(toolbar, "pagesCountLabel")
        var labelEnd = label.mapToItem(toolbar, label.contentWidth, 0).x
        var nextStart = child(toolbar, "nextPageButtonToolbar").mapToItem(toolbar, 0, 0).x
        verify(labelEnd + 4 <= nextStart, labelEnd + " + 4 > " + nextStart)
        toolbar.destroy()
    }
}
