.pragma library

function sortedPages(pages) {
    var copy = []
    for (var i = 0; i < pages.length; ++i)
        copy.push(pages[i])
    return copy.sort(function(a, b) { return a - b })
}

// Page that becomes current after deleting the selected pages, counted in the new document.
function pageAfterDelete(selection, newCount) {
    var sorted = sortedPages(selection)
    var last = sorted[sorted.length - 1]
    var selected = sorted.length
    if (last === newCount - 1 + selected)
        return newCount - 1
    return last + 1 - selected
}

// Moving pages onto their own span (or right after it) changes nothing.
function isMovePagesPossible(index, pages) {
    if (pages.length === 0)
        return false
    var sorted = sortedPages(pages)
    return !(sorted[0] <= index && index <= sorted[sorted.length - 1] + 1)
}

function blankPageIndex(pageCount, selection) {
    if (selection.length === 0)
        return pageCount
    var sorted = sortedPages(selection)
    return sorted[sorted.length - 1] + 1
}
