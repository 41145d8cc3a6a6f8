import QtQuick 2.15

// A blurred shadow under the target drawn as rings of fading colour, so that it shows without
// shader effects (the software renderer draws no graphical effects).
Item {
    id: shadow

    property Item target
    property color color: "#c0bdc1"
    property int radius: 12
    property int verticalOffset: 6
    readonly property int rings: 6

    x: target ? target.x : 0
    y: target ? target.y + verticalOffset : 0
    width: target ? target.width : 0
    height: target ? target.height : 0
    z: target ? target.z - 1 : 0
    visible: target ? target.visible : false

    Repeater {
        model: shadow.rings
        Rectangle {
            readonly property real spread: shadow.radius * (index + 1) / shadow.rings
            x: -spread
            y: -spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: spread + 3
            color: shadow.color
            opacity: 0.5 / shadow.rings
        }
    }
}
