.pragma library

// Geometry of the page-object controls: kept apart from the items so it can be tested as tables.

// Pixels of an object that always stay on its page while it is dragged.
var keptOnPage = 10
// A drag shorter than this in both directions also counts as a click.
var clickTolerance = 3

function clamp(value, low, high) {
    return Math.max(low, Math.min(value, high))
}

// The dragged overlay's position, kept so that at least `keptOnPage` pixels stay on the page.
function clampToPage(x, y, width, height, pageWidth, pageHeight) {
    return {
        x: clamp(x, -width + keptOnPage, pageWidth - keptOnPage),
        y: clamp(y, -height + keptOnPage, pageHeight - keptOnPage)
    }
}

function isUnmoved(dx, dy) {
    return Math.abs(dx) <= clickTolerance && Math.abs(dy) <= clickTolerance
}

// A resize that would leave the overlay 1 pixel wide or high (or less) is refused.
function isResizeAllowed(width, height, direction, dx, dy) {
    return width + direction * dx > 1 && height + direction * dy > 1
}

// The handle's angle around the centre in degrees: 0 straight above, -90 to the right; null on
// the centre itself, where there is no direction.
function rotationAngle(x, y, width, height) {
    var l = x - width / 2
    var t = y - height / 2
    if (Math.abs(l) < 0.5 && Math.abs(t) < 0.5)
        return null
    return Math.atan2(-l, -t) * 180 / Math.PI
}
