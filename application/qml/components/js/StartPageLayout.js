.pragma library

// Sizes and places of the start page for a window of width w and height h.

var buttonCount = 4
var largeButtonWidth = 194
var largeButtonHeight = 246
var smallButtonHeight = 120
var smallButtonSpacing = 24
var buttonsTopGap = 36

function isRecentColumnShown(w) {
    return w > 1077
}

function recentColumnWidth(w) {
    if (w > 1280)
        return Math.min(w - 1030, 290)
    return 250 - (w > 1157 ? 0 : 1157 - w)
}

// How far the centred area moves right to make room for the recent-files column.
function centralShift(w) {
    return isRecentColumnShown(w) ? recentColumnWidth(w) / 2 : 0
}

function dropZoneTop(h) {
    return h > 601 ? 40 : h - 560
}

function dropZoneWidth(w) {
    if (w > 1300)
        return Math.max(872, Math.min(w - 428, 1090))
    return w > 920 ? 872 : w - 48
}

function dropZoneHeight(h) {
    return h > 1080 ? 403 : 186 + (h - 585) * 217 / 495
}

function isLargeLayout(w) {
    return w > 920
}

function buttonWidth(w) {
    return isLargeLayout(w) ? largeButtonWidth : (w - 72) / 2
}

function buttonHeight(w) {
    return isLargeLayout(w) ? largeButtonHeight : smallButtonHeight
}

// Gap between neighbouring buttons of a row: the large row spans the drop zone.
function buttonSpacing(w) {
    if (!isLargeLayout(w))
        return smallButtonSpacing
    return (dropZoneWidth(w) - buttonCount * largeButtonWidth) / (buttonCount - 1)
}

function usesLongTexts(w) {
    return w > 640
}
