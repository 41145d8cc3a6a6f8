import QtQuick 2.15
import QtTest 1.2
import "../../../application/qml/components/js/ZoomHelper.js" as ZoomHelper
import "../../../application/qml/components/js/FormHelper.js" as FormHelper
import "../../../application/qml/components/js/ContentHelper.js" as ContentHelper
import "../../../application/qml/components/js/MultiselectHelper.js" as MultiselectHelper

TestCase {
    name: "ViewHelpers"

    QtObject {
        id: panel
        property var selectedItems: []
        property int currentIndex: 0
        property int count: 10
        property int shiftSelectionBaseIndex: -1
    }

    QtObject {
        id: flickable
        property real contentX: 0
        property real contentY: 0
        property real contentWidth: 400
        property real contentHeight: 1000
        property real width: 100
        property real height: 300
    }

    function test_zoomSteps_data() {
        return [
            { tag: "in below 10 adds one", fn: "zoomIn", from: 9, to: 10 },
            { tag: "in from 10 multiplies", fn: "zoomIn", from: 10, to: 11 },
            { tag: "in stops at 800", fn: "zoomIn", from: 750, to: 800 },
            { tag: "out multiplies", fn: "zoomOut", from: 100, to: 90 },
            { tag: "out stops at 1", fn: "zoomOut", from: 1, to: 1 }
        ]
    }
    function test_zoomSteps(data) {
        fuzzyCompare(ZoomHelper[data.fn](data.from), data.to, 1e-9)
    }

    function test_fitValues() {
        var item = { imageOriginalWidth: 612, imageOriginalHeight: 792 }
        // The height leaves out the 28 above the first page.
        var view = { width: 631, height: 424, getCurrentPageItemInstance: function() { return item } }
        compare(ZoomHelper.calcFitWidth(view), 100)
        compare(ZoomHelper.calcFitHeight(view), 50)
        var empty = { width: 631, height: 396, getCurrentPageItemInstance: function() { return null } }
        compare(ZoomHelper.calcFitWidth(empty), -1)
        compare(ZoomHelper.calcFitHeight(empty), -1)
        var strip = { imageOriginalWidth: 20, imageOriginalHeight: 200000 }
        var stripView = { width: 631, height: 396, getCurrentPageItemInstance: function() { return strip } }
        compare(ZoomHelper.calcFitWidth(stripView), 999, "the zoom field's largest value")
        compare(ZoomHelper.calcFitHeight(stripView), 1, "the zoom field's smallest value")
        var notLaidOut = { width: 0, height: 0, getCurrentPageItemInstance: function() { return item } }
        compare(ZoomHelper.calcFitWidth(notLaidOut), -1)
        compare(ZoomHelper.calcFitHeight(notLaidOut), -1)
    }

    function test_keyMapping_data() {
        return [
            { tag: "Delete is remapped, no char", key: Qt.Key_Delete, code: 0x2E, text: "", char: "" },
            { tag: "Backspace sends char 8", key: Qt.Key_Backspace, code: 0x08, text: "", char: "\b" },
            { tag: "Enter sends CR", key: Qt.Key_Enter, code: 0x0D, text: "\r", char: "\r" },
            { tag: "Meta", key: Qt.Key_Meta, code: 0x5B, text: "", char: "" },
            { tag: "Left arrow, no char", key: Qt.Key_Left, code: 0x25, text: "", char: "" },
            { tag: "letter passes", key: Qt.Key_A, code: Qt.Key_A, text: "a", char: "a" }
        ]
    }
    function test_keyMapping(data) {
        var mapped = FormHelper.mapKeyQtToPdfium(data.key)
        compare(mapped, data.code)
        compare(FormHelper.charTextForKey({ text: data.text }, data.key, mapped, false, false, false),
                data.char)
    }

    function test_editCommandCharacters() {
        var a = FormHelper.mapKeyQtToPdfium(Qt.Key_A)
        compare(FormHelper.charTextForKey({ text: "a" }, Qt.Key_A, a, false, false, true), "\u0001")
        compare(FormHelper.charTextForKey({ text: "z" }, Qt.Key_Z, Qt.Key_Z, true, false, false), "\u001a")
    }

    function test_formCursors_data() {
        return [
            { tag: "check box", type: 2, cursor: Qt.PointingHandCursor },
            { tag: "text field", type: 6, cursor: Qt.IBeamCursor },
            { tag: "push button keeps default", type: 1, cursor: Qt.WaitCursor },
            { tag: "list box keeps default", type: 5, cursor: Qt.WaitCursor }
        ]
    }
    function test_formCursors(data) {
        compare(FormHelper.getFormFieldCursor(data.type, Qt.WaitCursor), data.cursor)
    }

    function test_wheelZoom_data() {
        return [
            { tag: "ctrl away zooms in", mods: Qt.ControlModifier, dy: 120, dir: "in" },
            { tag: "ctrl toward zooms out", mods: Qt.ControlModifier, dy: -120, dir: "out" },
            { tag: "plain wheel scrolls", mods: Qt.NoModifier, dy: 120, dir: "" }
        ]
    }
    function test_wheelZoom(data) {
        compare(ContentHelper.wheelZoomDirection({ modifiers: data.mods, angleDelta: Qt.point(0, data.dy) }),
                data.dir)
    }

    function test_scrollSteps_data() {
        return [
            { tag: "page down", fn: "scrollPageDown", y: 0, x: 0, toY: 300, toX: 0 },
            { tag: "page down bounded", fn: "scrollPageDown", y: 600, x: 0, toY: 700, toX: 0 },
            { tag: "page up bounded", fn: "scrollPageUp", y: 100, x: 0, toY: 0, toX: 0 },
            { tag: "line down", fn: "scrollDown", y: 0, x: 0, toY: 60, toX: 0 },
            { tag: "line up bounded", fn: "scrollUp", y: 30, x: 0, toY: 0, toX: 0 },
            { tag: "right", fn: "scrollRight", y: 0, x: 0, toY: 0, toX: 20 },
            { tag: "right bounded", fn: "scrollRight", y: 0, x: 290, toY: 0, toX: 300 },
            { tag: "left bounded", fn: "scrollLeft", y: 0, x: 10, toY: 0, toX: 0 }
        ]
    }
    function test_scrollSteps(data) {
        flickable.contentX = data.x
        flickable.contentY = data.y
        ContentHelper[data.fn](flickable)
        compare(flickable.contentY, data.toY)
        compare(flickable.contentX, data.toX)
    }

    function click(index, mods, button) {
        MultiselectHelper.onNewIndex(panel, index,
                                     { modifiers: mods || Qt.NoModifier, button: button || Qt.LeftButton })
    }

    function test_clickSequences_data() {
        var S = Qt.ShiftModifier, C = Qt.ControlModifier
        return [
            { tag: "shift range keeps anchor", clicks: [[3, 0], [7, S], [1, S]],
              selection: [1, 2, 3], current: 1, anchor: 3 },
            { tag: "ctrl toggles, sorted", clicks: [[5, C], [2, C]], selection: [2, 5], current: 2, anchor: 2 },
            { tag: "ctrl untoggles", clicks: [[5, C], [2, C], [5, C]], selection: [2], current: 5, anchor: 5 },
            { tag: "ctrl wins over shift", clicks: [[3, 0], [6, C | S]], selection: [3, 6], current: 6, anchor: 3 },
            { tag: "plain click replaces", clicks: [[3, 0], [7, S], [4, 0]], selection: [4], current: 4, anchor: 4 },
            { tag: "right click on selection keeps it", clicks: [[3, 0], [5, S], [4, 0, Qt.RightButton]],
              selection: [3, 4, 5], current: 5, anchor: 4 },
            { tag: "right click elsewhere selects it", clicks: [[3, 0], [8, 0, Qt.RightButton]],
              selection: [8], current: 8, anchor: 8 }
        ]
    }
    function test_clickSequences(data) {
        MultiselectHelper.deselectAll(panel)
        panel.currentIndex = 0
        for (var i = 0; i < data.clicks.length; ++i)
            click(data.clicks[i][0], data.clicks[i][1], data.clicks[i][2])
        compare(panel.selectedItems, data.selection)
        compare(panel.currentIndex, data.current)
        compare(panel.shiftSelectionBaseIndex, data.anchor)
    }

    function test_selectAllAndUpdate() {
        panel.count = 0
        MultiselectHelper.selectAll(panel)
        compare(panel.selectedItems, [])
        verify(!MultiselectHelper.areAllPagesSelected(panel))
        panel.count = 3
        MultiselectHelper.selectAll(panel)
        compare(panel.selectedItems, [0, 1, 2])
        verify(MultiselectHelper.areAllPagesSelected(panel))
        panel.count = 10
        MultiselectHelper.updateSelection(panel, 4, 3)
        compare(panel.selectedItems, [4, 5, 6])
        compare(panel.currentIndex, 4)
        MultiselectHelper.updateSelection(panel, 8, 0)
        compare(panel.selectedItems, [4, 5, 6])
    }
}
