.pragma library

var lineStep = 60
var columnStep = 20

// A list view's content starts at its origin, which moves while it estimates the sizes of
// delegates it has not made yet.
function clampY(flickable, y) {
    var top = flickable.originY || 0
    return Math.max(top, Math.min(y, top + flickable.contentHeight - flickable.height))
}

function clampX(flickable, x) {
    var left = flickable.originX || 0
    return Math.max(left, Math.min(x, left + flickable.contentWidth - flickable.width))
}

function scrollPageUp(flickable) {
    flickable.contentY = clampY(flickable, flickable.contentY - flickable.height)
}

function scrollPageDown(flickable) {
    flickable.contentY = clampY(flickable, flickable.contentY + flickable.height)
}

function scrollUp(flickable) {
    flickable.contentY = clampY(flickable, flickable.contentY - lineStep)
}

function scrollDown(flickable) {
    flickable.contentY = clampY(flickable, flickable.contentY + lineStep)
}

function scrollLeft(flickable) {
    flickable.contentX = clampX(flickable, flickable.contentX - columnStep)
}

function scrollRight(flickable) {
    flickable.contentX = clampX(flickable, flickable.contentX + columnStep)
}

// Control with the wheel zooms (away from the user zooms in); the event is then consumed.
// Returns "in", "out" or "" when the wheel is left to scrolling.
function wheelZoomDirection(wheel) {
    if (!(wheel.modifiers & Qt.ControlModifier))
        return ""
    return wheel.angleDelta.y > 0 ? "in" : "out"
}

function handleWheelEvent(wheel, pagesView) {
    var direction = wheelZoomDirection(wheel)
    if (direction === "") {
        wheel.accepted = false
        return
    }
    if (direction === "in")
        pagesView.requestZoomIn()
    else
        pagesView.requestZoomOut()
    wheel.accepted = true
}

function widthExceeded(content, item) {
    return item && item.children.length > 0 && content.width < item.children[0].width
}

function heightExceeded(content, item) {
    return item && item.children.length > 0 && content.height < item.children[0].height
}

// The centre of the visible part of the current page, in the page item's coordinates.
function getCurrentPageVisibleAreaCenter(pagesView) {
    var page = pagesView.getCurrentPageItemInstance()
    var flickable = pagesView.getFlickable()
    if (!page || !flickable)
        return Qt.point(0, 0)
    var topLeft = page.mapToItem(flickable.contentItem, 0, 0)
    var left = Math.max(topLeft.x, flickable.contentX)
    var top = Math.max(topLeft.y, flickable.contentY)
    var right = Math.min(topLeft.x + page.width, flickable.contentX + flickable.width)
    var bottom = Math.min(topLeft.y + page.height, flickable.contentY + flickable.height)
    return page.mapFromItem(flickable.contentItem, (left + right) / 2, (top + bottom) / 2)
}
