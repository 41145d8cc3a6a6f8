import QtQuick 2.15
import QtTest 1.2
import "../../../application/qml/components/js/ObjectControlHelper.js" as ObjectControlHelper

TestCase {
    name: "ObjectControls"

    function test_dragKeepsTenPixelsOnThePage_data() {
        return [
            { tag: "inside", x: 50, y: 60, expX: 50, expY: 60 },
            { tag: "past right and bottom", x: 900, y: 900, expX: 590, expY: 790 },
            { tag: "past left and top", x: -500, y: -500, expX: -90, expY: -40 }
        ]
    }
    function test_dragKeepsTenPixelsOnThePage(data) {
        var place = ObjectControlHelper.clampToPage(data.x, data.y, 100, 50, 600, 800)
        compare(place.x, data.expX)
        compare(place.y, data.expY)
    }

    function test_shortDragIsAlsoAClick_data() {
        return [
            { tag: "two pixels", dx: 2, dy: -2, click: true },
            { tag: "three pixels", dx: -3, dy: 3, click: true },
            { tag: "four pixels across", dx: 4, dy: 0, click: false },
            { tag: "four pixels down", dx: 0, dy: -4, click: false }
        ]
    }
    function test_shortDragIsAlsoAClick(data) {
        compare(ObjectControlHelper.isUnmoved(data.dx, data.dy), data.click)
    }

    function test_resizeToOnePixelIsRefused_data() {
        return [
            { tag: "shrink to 1 wide", direction: 1, dx: -19, dy: 0, allowed: false },
            { tag: "shrink to 2 wide", direction: 1, dx: -18, dy: 0, allowed: true },
            { tag: "left corner pulled right", direction: -1, dx: 19, dy: 0, allowed: false },
            { tag: "shrink to 1 high", direction: 1, dx: 0, dy: -9, allowed: false }
        ]
    }
    function test_resizeToOnePixelIsRefused(data) {
        compare(ObjectControlHelper.isResizeAllowed(20, 10, data.direction, data.dx, data.dy),
                data.allowed)
    }

    function test_rotationAngleAroundTheCentre_data() {
        return [
            { tag: "above", x: 50, y: -20, angle: 0 },
            { tag: "right", x: 120, y: 25, angle: -90 },
            { tag: "below", x: 50, y: 90, angle: -180 },
            { tag: "left", x: -10, y: 25, angle: 90 },
            { tag: "above right", x: 100, y: -25, angle: -45 }
        ]
    }
    function test_rotationAngleAroundTheCentre(data) {
        fuzzyCompare(ObjectControlHelper.rotationAngle(data.x, data.y, 100, 50), data.angle, 1e-9)
    }

    function test_centreHasNoAngle() {
        compare(ObjectControlHelper.rotationAngle(50, 25, 100, 50), null)
    }

    // From straight above to straight right of the centre: a quarter turn clockwise in total.
    function test_rotationFromAboveToRightIsMinusNinety() {
        var previous = 0
        var total = 0
        var path = [[50, -20], [80, -10], [110, 5], [120, 25]]
        for (var i = 0; i < path.length; ++i) {
            var angle = ObjectControlHelper.rotationAngle(path[i][0], path[i][1], 100, 50)
            total += angle - previous
            previous = angle
        }
        fuzzyCompare(total, -90, 1e-9)
    }
}
