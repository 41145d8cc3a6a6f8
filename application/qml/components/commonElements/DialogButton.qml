import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants

// The button of the dialogs, 32 high and at least 100 wide, wider when its label needs it:
// filled blue (the default action) or outlined.
Rectangle {
    id: button

    property bool filled: true
    property alias text: label.text
    signal clicked()

    width: Math.max(100, label.implicitWidth + 24)
    height: 32
    radius: 3
    border.width: filled ? 0 : 1
    border.color: "#4f9ff6"
    color: mouse.pressed ? "#0b86e0" : mouse.containsMouse ? "#0093ff" : filled ? "#4f9ff6" : "#f8f8f8"

    Text {
        id: label
        anchors.centerIn: parent
        font.family: CommonConstants.dialogFont
        font.pixelSize: 12
        color: button.filled || mouse.pressed || mouse.containsMouse ? "#ffffff" : "#000000"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
