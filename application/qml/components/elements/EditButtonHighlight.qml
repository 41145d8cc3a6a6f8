import QtQuick 2.15

// Draws the eye to the Edit button: three fades in and out, ending transparent.
Item {
    id: highlight
    objectName: "editButtonHighlight"

    function run() { animation.restart() }

    opacity: 0

    Image {
        id: icon
        width: 28
        height: 28
        source: "qrc:/res/editModeHighlight_normal.png"
    }
    Rectangle {
        anchors.left: icon.right
        anchors.right: parent.right
        height: parent.height
        color: "#6380A3"
    }

    SequentialAnimation {
        id: animation
        loops: 3
        NumberAnimation { target: highlight; property: "opacity"; from: 0; to: 1; duration: 250 }
        NumberAnimation { target: highlight; property: "opacity"; from: 1; to: 0; duration: 250 }
    }
}
