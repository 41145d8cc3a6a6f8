import QtQuick 2.15

// Four circles in a diamond whose colours cycle while something loads.
Item {
    id: loader

    property int circleWidth: 10
    property int circleHeight: 10
    property int distanceBetweenCircles: 6
    readonly property var colors: ["#0090FF", "#40ACFF", "#7FC7FF", "#BFE3FF"]

    function placePreview() {
        var half = distanceBetweenCircles / 2
        var cx = width / 2, cy = height / 2
        top.x = cx - circleWidth / 2
        top.y = cy - half - circleHeight
        bottom.x = top.x
        bottom.y = cy + half
        left.x = cx - half - circleWidth
        left.y = cy - circleHeight / 2
        right.x = cx + half
        right.y = left.y
    }

    anchors.fill: parent
    onWidthChanged: placePreview()
    onHeightChanged: placePreview()
    Component.onCompleted: placePreview()

    component Circle: Rectangle {
        property int step: 0
        width: loader.circleWidth
        height: loader.circleHeight
        radius: width / 2
        color: loader.colors[step]
        SequentialAnimation on color {
            running: loader.visible
            loops: Animation.Infinite
            ColorAnimation { to: loader.colors[(step + 1) % 4] }
            ColorAnimation { to: loader.colors[(step + 2) % 4] }
            ColorAnimation { to: loader.colors[(step + 3) % 4] }
            ColorAnimation { to: loader.colors[step] }
        }
    }

    Circle { id: top; step: 0 }
    Circle { id: left; step: 1 }
    Circle { id: bottom; step: 2 }
    Circle { id: right; step: 3 }
}
