.pragma library

// Which toolbar parts fit the window width W. searchOpen: the search side bar is shown outside
// the thumbnail page; editShown: the customization leaves the Edit button in place.

function isFullscreenAndZoomHide(w, searchOpen, editShown) {
    return !editShown && searchOpen && w < 651
}

function isPageCounterVisible(w, searchOpen, editShown, fsp) {
    if (fsp)
        return true
    if (editShown)
        return searchOpen ? w > 760 : w > 632
    return searchOpen ? w > 803 : w > 677
}

function isTextInButtonsHide(w, searchOpen, editShown, fsp) {
    if (!fsp && editShown)
        return searchOpen ? w < 965 : w < 870
    return searchOpen ? w < 895 : w < 766
}

// The Edit button's width with its text: the translations differ in length.
function editButtonWidth(textsHidden, locale) {
    if (textsHidden)
        return 28
    var widths = { "en_US": 68, "de_DE": 106, "ru_RU": 142 }
    return locale in widths ? widths[locale] : 122
}

// Right margin of the page counter group before the full-screen button: centred in the toolbar
// unless that would bring it closer than 16 pixels to the button.
function pageCounterRightMargin(fullscreenX, toolbarWidth, groupWidth) {
    return Math.max(16, fullscreenX - (toolbarWidth - groupWidth) / 2 - groupWidth)
}

// Spacing before the zoom-out and full-screen buttons: 16, shrinking to 8 in a narrow window
// with search open.
function zoomGap(w, searchOpen) {
    return searchOpen && w < 611 ? Math.max(w - 595, 8) : 16
}

// Spacing before the Thumbnails button, likewise.
function thumbnailsGap(w, searchOpen, fullscreenShown) {
    return searchOpen && fullscreenShown && w < 603 ? Math.max(w - 587, 8) : 16
}

function subToolbarTextsHidden(w) {
    return w < 780
}

// x of the first of the sub-toolbar's three buttons, which are centred as a row.
// roomBeside: the width of a panel open on the bar's right. The row is centred as if the panel
// were shut, so opening it moves no button under the pointer, unless the row would then reach
// into the panel.
function subToolbarRowX(barWidth, buttonWidths, gap, roomBeside) {
    var rowWidth = (buttonWidths.length - 1) * gap
    for (var i = 0; i < buttonWidths.length; ++i)
        rowWidth += buttonWidths[i]
    var centred = (barWidth + (roomBeside || 0) - rowWidth) / 2
    return Math.max(0, Math.min(centred, barWidth - rowWidth))
}
