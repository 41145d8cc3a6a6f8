.pragma library
.import "CommonConstants.js" as CommonConstants

var tabWidth = 164
var tabHeight = 27
var tabOverlap = 10
var newTabButtonWidth = 43

// Width of every tab: shrunk evenly once the tabs no longer fit beside the New Tab button.
function widthOfTabs(count, windowWidth) {
    if (count <= 0 || count * (tabWidth - tabOverlap) < windowWidth - newTabButtonWidth)
        return tabWidth
    return Math.max(1, (windowWidth + count * tabOverlap - newTabButtonWidth) / count)
}

// Index that becomes current after closing a tab, or -1 to keep the tab view's own choice.
// Closing the current tab in the middle makes the tab before it current.
function indexAfterClose(closedIndex, closedWasCurrent, countBefore) {
    var countAfter = countBefore - 1
    if (countAfter > 1 && closedWasCurrent && closedIndex > 0 && closedIndex < countBefore - 1)
        return closedIndex - 1
    return -1
}

function canOpenTab(count) {
    return count < CommonConstants.maxTabCount
}

// Tool tip position: centred on the pointer, below it, kept inside the window on every side.
function toolTipPosition(pointerX, pointerY, width, height, windowWidth, windowHeight, isMac) {
    var x = pointerX - width / 2
    var y = pointerY + (isMac ? height : height - 12)
    if (x + width > windowWidth)
        x = windowWidth - width
    if (x < 0)
        x = 0
    if (y + height > windowHeight)
        y = pointerY - (isMac ? height : 2 * height)
    if (y < 0)
        y = 0
    return { x: x, y: y }
}
