.pragma library
.import QtQuick 2.15 as Quick

// Ctrl+E on an edit-protected document tells the user why nothing happens.
function isRefusedEdit(event, model, onProtected) {
    if (event.key !== Qt.Key_E || !(event.modifiers & Qt.ControlModifier) || !model
            || !model.isEditContentProtected())
        return false
    onProtected("EDIT")
    return true
}

// Keys of the page view. Returns true when the key was taken; the document view handles the
// rest. view: the page view; model: its page model; isEdit: the tab's edit mode;
// onProtected(source): shows the protected-file message.
function handleKeyEvent(event, view, model, isEdit, onProtected) {
    var current = view.currentIndex
    var pageMoves = view.state === "Continuous" || view.state === "SingleView"
    switch (event.key) {
    case Qt.Key_Home:
        view.gotoPage(0)
        return true
    case Qt.Key_End:
        view.gotoPage(view.lastItem)
        return true
    case Qt.Key_PageUp:
        view.contentScrollPageUp()
        return true
    case Qt.Key_PageDown:
        view.contentScrollPageDown()
        return true
    case Qt.Key_Left:
    case Qt.Key_Right:
        var right = event.key === Qt.Key_Right
        if (view.contentWidthExceeded())
            right ? view.contentScrollRight() : view.contentScrollLeft()
        else if (pageMoves)
            view.gotoPage(current + (right ? 1 : -1))
        return true
    case Qt.Key_Up:
    case Qt.Key_Down:
        var down = event.key === Qt.Key_Down
        if (view.contentHeightExceeded() || view.state === "Continuous")
            down ? view.contentScrollDown() : view.contentScrollUp()
        else if (view.state === "SingleView")
            view.gotoPage(current + (down ? 1 : -1))
        return true
    }
    if (isRefusedEdit(event, model, onProtected))
        return true
    if (event.matches(Quick.StandardKey.SelectAll)) {
        view.selectAllTextInPage()
        return true
    }
    if (event.matches(Quick.StandardKey.Delete) && isEdit) {
        view.deleteSelectedObject()
        return true
    }
    if (event.matches(Quick.StandardKey.Copy)) {
        view.copySelectedContent("Hotkey")
        return true
    }
    if (event.matches(Quick.StandardKey.Paste)) {
        view.pasteObjectFromClipboard(true)
        return true
    }
    if (event.matches(Quick.StandardKey.Undo)) {
        if (model)
            model.cancelParseObject(current)
        return true
    }
    return false
}

// Keys of the thumbnail panel, acting on its page selection like the page menu does. panel: the
// thumbnail panel; model: its page model; onProtected(source) as above.
function handleThumbnailKeyEvent(event, panel, model, onProtected) {
    if (isRefusedEdit(event, model, onProtected))
        return true
    if (event.matches(Quick.StandardKey.SelectAll)) {
        panel.selectAllPages()
        return true
    }
    var action = event.matches(Quick.StandardKey.Copy) ? panel.copyPages
            : event.matches(Quick.StandardKey.Paste) ? panel.pastePages
            : event.matches(Quick.StandardKey.Delete) ? panel.deletePages : null
    if (!action)
        return false
    if (panel.canActOnSelection)
        action(panel.actionSource)
    return true
}
