.pragma library

// QtQuick.Window visibility values.
var Windowed = 2
var Maximized = 4
var FullScreen = 5

// Values kept before the presentation mode hides the window, or null when nothing is kept.
function storedFor(visibility, geometry) {
    if (visibility === Windowed)
        return { x: geometry.x, y: geometry.y, width: geometry.width, height: geometry.height,
                 visibility: visibility }
    if (visibility === FullScreen || visibility === Maximized)
        return { visibility: visibility }
    return null
}

// What to restore from the kept values, or null for an unknown kept visibility; the same cases
// as when keeping them.
function restoredFrom(stored) {
    return storedFor(stored.visibility, stored)
}
