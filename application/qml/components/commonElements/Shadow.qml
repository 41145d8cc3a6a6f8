import QtQuick 2.15

// A soft dark frame under the target, one pixel lower.
Rectangle {
    property Item target

    color: "black"
    opacity: 0.2
    radius: 3
    width: target ? target.width + 2 : 0
    height: target ? target.height + 3 : 0
    x: target ? target.x - 1 : 0
    y: target ? target.y - 0.5 : 0
    z: target ? target.z - 1 : 0
}
