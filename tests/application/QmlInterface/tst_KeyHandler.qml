import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/KeyHandler.js" as KeyHandler

// Page-view keys: which view call each key makes, by view state and content size.
TestCase {
    name: "KeyHandler"

    function fakeView(state, wide, tall) {
        var calls = []
        var record = function(name) {
            return function() { calls.push(name + (arguments.length ? "(" + arguments[0] + ")" : "")) }
        }
        return {
            calls: calls, state: state, currentIndex: 3, lastItem: 9,
            contentWidthExceeded: function() { return wide },
            contentHeightExceeded: function() { return tall },
            gotoPage: record("gotoPage"),
            contentScrollPageUp: record("pageUp"), contentScrollPageDown: record("pageDown"),
            contentScrollLeft: record("left"), contentScrollRight: record("right"),
            contentScrollUp: record("up"), contentScrollDown: record("down"),
            selectAllTextInPage: record("selectAll"), deleteSelectedObject: record("delete"),
            copySelectedContent: record("copy"), pasteObjectFromClipboard: record("paste")
        }
    }
    function keyEvent(key, modifiers, standardKey) {
        return { key: key, modifiers: modifiers || 0,
                 matches: function(k) { return standardKey !== undefined && k === standardKey } }
    }

    function test_keys_data() {
        return [
            { tag: "home", event: keyEvent(Qt.Key_Home), state: "Continuous", expected: ["gotoPage(0)"] },
            { tag: "end", event: keyEvent(Qt.Key_End), state: "Continuous", expected: ["gotoPage(9)"] },
            { tag: "page down", event: keyEvent(Qt.Key_PageDown), state: "Continuous", expected: ["pageDown"] },
            { tag: "left scrolls wide content", event: keyEvent(Qt.Key_Left), state: "Continuous",
              wide: true, expected: ["left"] },
            { tag: "left turns the page", event: keyEvent(Qt.Key_Left), state: "SingleView",
              expected: ["gotoPage(2)"] },
            { tag: "down scrolls in continuous", event: keyEvent(Qt.Key_Down), state: "Continuous",
              expected: ["down"] },
            { tag: "down turns a single page", event: keyEvent(Qt.Key_Down), state: "SingleView",
              expected: ["gotoPage(4)"] },
            { tag: "down scrolls a tall single page", event: keyEvent(Qt.Key_Down), state: "SingleView",
              tall: true, expected: ["down"] },
            { tag: "select all", event: keyEvent(Qt.Key_A, Qt.ControlModifier, StandardKey.SelectAll),
              state: "Continuous", expected: ["selectAll"] },
            { tag: "delete outside edit mode", event: keyEvent(Qt.Key_Delete, 0, StandardKey.Delete),
              state: "Continuous", expected: [], taken: false },
            { tag: "delete in edit mode", event: keyEvent(Qt.Key_Delete, 0, StandardKey.Delete),
              state: "Continuous", edit: true, expected: ["delete"] },
            { tag: "copy", event: keyEvent(Qt.Key_C, Qt.ControlModifier, StandardKey.Copy),
              state: "Continuous", expected: ["copy(Hotkey)"] },
            { tag: "paste", event: keyEvent(Qt.Key_V, Qt.ControlModifier, StandardKey.Paste),
              state: "Continuous", expected: ["paste(true)"] },
            { tag: "other key", event: keyEvent(Qt.Key_X), state: "Continuous", expected: [], taken: false },
        ]
    }
    function test_keys(data) {
        var view = fakeView(data.state, !!data.wide, !!data.tall)
        var taken = KeyHandler.handleKeyEvent(data.event, view, null, !!data.edit, function() {})
        compare(taken, data.taken === undefined ? true : data.taken)
        compare(view.calls, data.expected)
    }

    function test_undoAndProtectedEdit() {
        var view = fakeView("Continuous", false, false)
        var undone = [], protectedFrom = []
        var model = { cancelParseObject: function(i) { undone.push(i) },
                      isEditContentProtected: function() { return true } }
        verify(KeyHandler.handleKeyEvent(keyEvent(Qt.Key_Z, Qt.ControlModifier, StandardKey.Undo),
                                         view, model, false, function() {}))
        compare(undone, [3])
        verify(KeyHandler.handleKeyEvent(keyEvent(Qt.Key_E, Qt.ControlModifier), view, model, false,
                                         function(source) { protectedFrom.push(source) }))
        compare(protectedFrom, ["EDIT"])
        model.isEditContentProtected = function() { return false }
        verify(!KeyHandler.handleKeyEvent(keyEvent(Qt.Key_E, Qt.ControlModifier), view, model, false,
                                          function(source) { protectedFrom.push(source) }))
    }
}
