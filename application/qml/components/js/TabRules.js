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

// Tool tip position: centred on the pointer and below it. Near the left edge it starts at the
// pointer; it never ends past the window's right edge and goes above the pointer at the bottom.
function toolTipPosition(pointerX, pointerY, width, height, windowWidth, windowHeight, isMac) {
    var x = pointerX - width / 2
    var y = pointerY + (isMac ? height : height - 12)
    if (x + width > windowWidth)
        x = windowWidth - width
    if (x - width < 0)
        x = pointerX
    // Starting at the pointer may push a wide tip out on the right in a narrow window.
    if (x + width > windowWidth)
        x = Math.max(0, windowWidth - width)
    if (y + height > windowHeight)
        y = pointerY - (isMac ? height : 2 * height)
    if (y < 0)
        y = 0
    return { x: x, y: y }
}
