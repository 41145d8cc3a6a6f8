.pragma library

// Selection rules of the thumbnail panel. `panel` has selectedItems, currentIndex, count and
// shiftSelectionBaseIndex; `mouse` has button and modifiers.

function isMultiselectModifierPresent(mouse) {
    return (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) !== 0
}

function isIndexSelected(panel, index) {
    return panel.selectedItems.indexOf(index) >= 0
}

function range(from, to) {
    var result = []
    for (var i = Math.min(from, to); i <= Math.max(from, to); ++i)
        result.push(i)
    return result
}

function onNewIndex(panel, newIndex, mouse) {
    var shift = (mouse.modifiers & Qt.ShiftModifier) !== 0
    var control = (mouse.modifiers & Qt.ControlModifier) !== 0
    if (panel.shiftSelectionBaseIndex === -1 || !shift)
        panel.shiftSelectionBaseIndex = newIndex
    if (mouse.button === Qt.RightButton) {
        if (isIndexSelected(panel, newIndex))
            return
        panel.selectedItems = [newIndex]
    } else if (control) {
        var selection = panel.selectedItems.slice()
        var at = selection.indexOf(newIndex)
        if (at >= 0)
            selection.splice(at, 1)
        else
            selection.push(newIndex)
        panel.selectedItems = selection.sort(function(a, b) { return a - b })
    } else if (shift) {
        panel.selectedItems = range(panel.shiftSelectionBaseIndex, newIndex)
    } else {
        panel.selectedItems = [newIndex]
    }
    panel.currentIndex = newIndex
}

function selectAll(panel) {
    panel.selectedItems = panel.count > 0 ? range(0, panel.count - 1) : []
}

function deselectAll(panel) {
    panel.selectedItems = []
    panel.shiftSelectionBaseIndex = -1
}

function updateSelection(panel, index, count) {
    if (count <= 0)
        return
    panel.selectedItems = range(index, index + count - 1)
    panel.currentIndex = index
}

function isAnyPageSelected(panel) {
    return panel.selectedItems.length > 0
}

function areAllPagesSelected(panel) {
    return panel.count > 0 && panel.selectedItems.length === panel.count
}
