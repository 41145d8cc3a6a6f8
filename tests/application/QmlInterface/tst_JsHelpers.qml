import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/StringUtils.js" as StringUtils
import "qrc:/components/js/JsUtils.js" as JsUtils
import "qrc:/components/js/TabRules.js" as TabRules
import "qrc:/components/js/PageActionRules.js" as PageActionRules
import "qrc:/components/js/ButtonState.js" as ButtonState
import "qrc:/components/js/WindowState.js" as WindowState
import "qrc:/components/js/FileDrop.js" as FileDrop
import "qrc:/components/js/FileDialogPresets.js" as FileDialogPresets
import "qrc:/components/js/SaveOptions.js" as SaveOptions

TestCase {
    name: "JsHelpers"

    function test_percent_data() {
        return [
            { tag: "remove", result: StringUtils.removePercent("125%"), expected: 125 },
            { tag: "remove plain", result: StringUtils.removePercent("80"), expected: 80 },
            { tag: "add to number", result: StringUtils.addPercent(125), expected: "125%" },
            { tag: "add keeps percent", result: StringUtils.addPercent("125%"), expected: "125%" },
        ]
    }
    function test_percent(data) {
        compare(data.result, data.expected)
    }

    function test_extensions_data() {
        return [
            { tag: "JPG group", ext: "JPG", name: "JPEG, PNG, BMP", open: true, convert: true },
            { tag: "docx", ext: "docx", name: "Word", open: false, convert: true },
            { tag: "djv", ext: "djv", name: "DJVU", open: false, convert: true },
            { tag: "pdf", ext: "Pdf", name: "PDF", open: true, convert: true },
            { tag: "exe", ext: "exe", name: "", open: false, convert: false },
        ]
    }
    function test_extensions(data) {
        compare(StringUtils.getNameFromExtension(data.ext), data.name)
        compare(StringUtils.isExtensionSupported(data.ext), data.open)
        compare(StringUtils.isExtensionSupportedToConvert(data.ext), data.convert)
    }

    function test_polymorph_chooses_by_argument_count() {
        var f = JsUtils.polymorph(function() { return "none" },
                                  function(a) { return "one:" + a },
                                  function(a, b) { return "two:" + a + b })
        compare(f(), "none")
        compare(f("x"), "one:x")
        compare(f("x", "y"), "two:xy")
        compare(f(1, 2, 3), undefined)
    }

    function test_tabWidth_data() {
        return [
            { tag: "few tabs keep full width", count: 3, window: 1280, expected: 164 },
            { tag: "twelve tabs shrink", count: 12, window: 1280, expected: (1280 + 120 - 43) / 12 },
            { tag: "never below one", count: 4, window: 0, expected: 1 },
        ]
    }
    function test_tabWidth(data) {
        fuzzyCompare(TabRules.widthOfTabs(data.count, data.window), data.expected, 0.001)
    }

    function test_indexAfterClose_data() {
        return [
            { tag: "current middle of three", closed: 1, current: true, before: 3, expected: 0 },
            { tag: "current first of three", closed: 0, current: true, before: 3, expected: -1 },
            { tag: "current last of three", closed: 2, current: true, before: 3, expected: -1 },
            { tag: "other tab", closed: 1, current: false, before: 3, expected: -1 },
            { tag: "middle of two left", closed: 1, current: true, before: 2, expected: -1 },
        ]
    }
    function test_indexAfterClose(data) {
        compare(TabRules.indexAfterClose(data.closed, data.current, data.before), data.expected)
    }

    // A tip 100 x 20 in a window 600 x 400, unless a row says otherwise.
    function test_toolTipPosition_data() {
        return [
            { tag: "centred below", px: 300, py: 100, expected: { x: 250, y: 108 } },
            { tag: "right edge", px: 590, py: 100, expected: { x: 500, y: 108 } },
            { tag: "left edge", px: 10, py: 100, expected: { x: 10, y: 108 } },
            { tag: "less than a tip and a half from the left", px: 140, py: 100,
              expected: { x: 140, y: 108 } },
            { tag: "a tip and a half from the left", px: 150, py: 100, expected: { x: 100, y: 108 } },
            { tag: "wide tip in a narrow window", px: 400, py: 100, width: 300,
              expected: { x: 300, y: 108 } },
            { tag: "bottom edge", px: 300, py: 390, expected: { x: 250, y: 350 } },
        ]
    }
    function test_toolTipPosition(data) {
        var p = TabRules.toolTipPosition(data.px, data.py, data.width || 100, 20, 600, 400, false)
        compare(p.x, data.expected.x)
        compare(p.y, data.expected.y)
    }

    function test_pageAfterDelete_data() {
        return [
            { tag: "middle pages", selection: [2, 3], newCount: 3, expected: 2 },
            { tag: "last pages", selection: [3, 4], newCount: 3, expected: 2 },
            { tag: "unsorted selection", selection: [4, 3], newCount: 3, expected: 2 },
            { tag: "first page", selection: [0], newCount: 4, expected: 0 },
        ]
    }
    function test_pageAfterDelete(data) {
        compare(PageActionRules.pageAfterDelete(data.selection, data.newCount), data.expected)
    }

    function test_movePossible_data() {
        return [
            { tag: "onto own span end", index: 5, pages: [4, 5], expected: false },
            { tag: "right after span", index: 6, pages: [4, 5], expected: false },
            { tag: "to the front", index: 0, pages: [4, 5], expected: true },
            { tag: "unsorted selection", index: 6, pages: [5, 4], expected: false },
            { tag: "nothing selected", index: 2, pages: [], expected: false },
        ]
    }
    function test_movePossible(data) {
        compare(PageActionRules.isMovePagesPossible(data.index, data.pages), data.expected)
    }

    function test_blankPageIndex() {
        compare(PageActionRules.blankPageIndex(5, []), 5)
        compare(PageActionRules.blankPageIndex(5, [3, 1]), 4)
    }

    function test_buttonState_data() {
        return [
            { tag: "disabled wins", args: [false, false, true, true, true, true], state: "disabled" },
            { tag: "fake disabled", args: [true, true, true, false, false, false], state: "disabled" },
            { tag: "pressed", args: [true, false, true, true, true, true], state: "pressed" },
            { tag: "hover", args: [true, false, false, true, true, true], state: "hover" },
            { tag: "active", args: [true, false, false, false, true, true], state: "active" },
            { tag: "checked but not checkable", args: [true, false, false, false, false, true], state: "normal" },
        ]
    }
    function test_buttonState(data) {
        compare(ButtonState.stateOf.apply(null, data.args), data.state)
    }

    function test_iconPath() {
        compare(ButtonState.iconPath("save", "hover"), "qrc:/res/save_hover.png")
        compare(ButtonState.iconPath("", "hover"), "")
    }

    function test_windowState_data() {
        var geometry = { x: 10, y: 20, width: 800, height: 600 }
        return [
            { tag: "windowed keeps geometry", visibility: WindowState.Windowed, geometry: geometry,
              expected: { x: 10, y: 20, width: 800, height: 600, visibility: WindowState.Windowed } },
            { tag: "maximized keeps state only", visibility: WindowState.Maximized, geometry: geometry,
              expected: { visibility: WindowState.Maximized } },
            { tag: "minimized keeps nothing", visibility: 3, geometry: geometry, expected: null },
        ]
    }
    function test_windowState(data) {
        var stored = WindowState.storedFor(data.visibility, data.geometry)
        compare(stored, data.expected)
        if (stored)
            compare(WindowState.restoredFrom(stored), data.expected)
    }

    function test_restoreUnknownVisibility() {
        compare(WindowState.restoredFrom({ visibility: 0 }), null)
    }

    function test_droppedUrls() {
        compare(FileDrop.openableUrls(["file:///a/b.PDF", "file:///a/c.docx", "http://x/y.pdf",
                                       "file:///a/folder", "file:///a/d.png"]),
                ["file:///a/b.PDF", "file:///a/d.png"])
    }

    function test_fileNamesInMessagesAndSaves_data() {
        return [
            { tag: "path of a file URL", result: StringUtils.localPathOf("file:///tmp/a%20b%23c.pdf"),
              expected: "/tmp/a b#c.pdf" },
            { tag: "other URL unchanged", result: StringUtils.localPathOf("https://x.org/a.pdf"),
              expected: "https://x.org/a.pdf" },
            { tag: "typed without suffix", result: FileDialogPresets.withSuffix("file:///d/photo", "JPG (*.jpg)"),
              expected: "file:///d/photo.jpg" },
            { tag: "first of several", result: FileDialogPresets.withSuffix("file:///d/x", "All supported images (*.png;*.bmp)"),
              expected: "file:///d/x.png" },
            { tag: "own suffix kept", result: FileDialogPresets.withSuffix("file:///d/photo.bmp", "PNG (*.png)"),
              expected: "file:///d/photo.bmp" },
            { tag: "dotted folder", result: FileDialogPresets.withSuffix("file:///d.v2/report", "PDF documents (*.pdf)"),
              expected: "file:///d.v2/report.pdf" }
        ]
    }
    function test_fileNamesInMessagesAndSaves(data) {
        compare(data.result, data.expected)
    }

    function test_presetForFormat_data() {
        return [
            { tag: "word", format: "word", preset: "setWordDocumentsSettings" },
            { tag: "images", format: "jpeg, png, bmp", preset: "setAddImageFilesSettings" },
            { tag: "different", format: "different formats", preset: "setAllSupportedFormatsToConvertSettings" },
            { tag: "prompt", format: "convert from", preset: "setAllSupportedFormatsToConvertSettings" },
        ]
    }
    function test_presetForFormat(data) {
        compare(FileDialogPresets.presetForFormat(data.format), data.preset)
    }

    function test_saveOptionsDoNotStick() {
        var base = SaveOptions.none()
        var closing = base.withClosingTab()
        verify(closing.closeTab)
        verify(!base.closeTab)
        var both = closing.withQuit().withDialog()
        verify(both.closeTab && both.quit && both.showSaveDocumentDialog)
        verify(!closing.quit)
    }
}
