.pragma library
.import "CommonConstants.js" as CommonConstants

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

// -1 when the view shows no page yet.
function calcFitWidth(pagesView) {
    var item = pagesView ? pagesView.getCurrentPageItemInstance() : null
    if (!item || !(item.imageOriginalWidth > 0))
        return -1
    return Math.round((pagesView.width - CommonConstants.contentScrollWidth)
                      / item.imageOriginalWidth * 100)
}

function calcFitHeight(pagesView) {
    var item = pagesView ? pagesView.getCurrentPageItemInstance() : null
    if (!item || !(item.imageOriginalHeight > 0))
        return -1
    return Math.round(pagesView.height / item.imageOriginalHeight * 100)
}
