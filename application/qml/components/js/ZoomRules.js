.pragma library
.import "CommonConstants.js" as CommonConstants

var standardList = ["400%", "200%", "150%", "125%", "100%", "75%", "50%", "25%"]
var initialIndex = 4
var minValue = 1
var maxValue = 999
var fitHeightEntry = "Fit height"
var fitWidthEntry = "Fit width"
var fullscreenEntry = "Enter fullscreen"
var separatorEntry = "-"

// The zoom list; the fit and full-screen entries stand in for the toolbar buttons while the
// toolbar hides them.
function entries(buttonsHidden, isMac) {
    if (!buttonsHidden)
        return standardList.slice()
    var extra = isMac ? [separatorEntry] : []
    return standardList.concat(extra, [fitHeightEntry, fitWidthEntry, fullscreenEntry])
}

function isCommand(entry) {
    return entry === fitHeightEntry || entry === fitWidthEntry || entry === fullscreenEntry
}

function percentOf(entry) {
    return parseInt(String(entry).replace("%", ""), 10)
}

// Text margin of the field: 10 for one character, 5 for more than three, else 8.
function textMargin(text) {
    var length = String(text).length
    if (length === 1)
        return 10
    return length > 3 ? 5 : 8
}

// A lone zero is no zoom; the field drops it at once.
function typedText(text) {
    return text === "0" ? "" : text
}

// The zoom that accepting the field's text gives: the current zoom for an empty field.
function acceptedZoom(text, currentZoom) {
    var value = parseInt(String(text).replace("%", ""), 10)
    if (isNaN(value))
        return currentZoom
    return Math.max(minValue, Math.min(maxValue, value))
}

// The next standard list value above (up) or below the current zoom; the zoom itself at the end.
function steppedZoom(currentZoom, up) {
    var found = currentZoom
    for (var i = 0; i < standardList.length; ++i) {
        var value = percentOf(standardList[i])
        if (up && value > currentZoom && (found === currentZoom || value < found))
            found = value
        if (!up && value < currentZoom && (found === currentZoom || value > found))
            found = value
    }
    return found
}

// The entry the list marks as current: the checked fit, else the entry equal to the text.
function currentIndex(list, text, fitWidthChecked, fitHeightChecked) {
    if (fitWidthChecked && list.indexOf(fitWidthEntry) >= 0)
        return list.indexOf(fitWidthEntry)
    if (fitHeightChecked && list.indexOf(fitHeightEntry) >= 0)
        return list.indexOf(fitHeightEntry)
    return list.indexOf(text)
}

// Which fit button a zoom value checks and which size mode it means.
function stateFor(zoom, fitWidthValue, fitHeightValue) {
    var modes = CommonConstants.previewSizeModes
    if (zoom === fitWidthValue)
        return { fitWidth: true, fitHeight: false, mode: modes.FitToWidth }
    if (zoom === fitHeightValue)
        return { fitWidth: false, fitHeight: true, mode: modes.FitToHeight }
    return { fitWidth: false, fitHeight: false,
             mode: zoom === 100 ? modes.ActualSize : modes.FreeSize }
}
