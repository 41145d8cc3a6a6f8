.pragma library
.import "CommonConstants.js" as CommonConstants
.import "ZoomRules.js" as ZoomRules

// Zoom values are percentages.
var maxZoom = 800
var minZoom = 1

function zoomIn(zoom) {
    if (zoom < 10)
        return zoom + 1
    return Math.min(zoom * 1.1, maxZoom)
}

function zoomOut(zoom) {
    return Math.max(zoom * 0.9, minZoom)
}

// A fit value the zoom field can show: narrow strips and tiny pages would ask for more.
function fitWithinZoomRange(percent) {
    return Math.max(ZoomRules.minValue, Math.min(ZoomRules.maxValue, Math.round(percent)))
}

// -1 when the view shows no page yet or has no room laid out.
function calcFitWidth(pagesView) {
    var item = pagesView ? pagesView.getCurrentPageItemInstance() : null
    var room = pagesView ? pagesView.width - CommonConstants.contentScrollWidth : 0
    if (!item || !(item.imageOriginalWidth > 0) || room <= 0)
        return -1
    return fitWithinZoomRange(room / item.imageOriginalWidth * 100)
}

// The room above the first page (the list's header, kept for the floating toolbar) is taken
// out, so the first page shows whole as well.
function calcFitHeight(pagesView) {
    var item = pagesView ? pagesView.getCurrentPageItemInstance() : null
    var room = pagesView ? pagesView.height - CommonConstants.pagesViewToolbarTopMargin : 0
    if (!item || !(item.imageOriginalHeight > 0) || room <= 0)
        return -1
    return fitWithinZoomRange(room / item.imageOriginalHeight * 100)
}
