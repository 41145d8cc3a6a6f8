import QtQuick 2.15
import "../js/ButtonState.js" as ButtonState

// The 160x32 text button of the tool windows. Its background is the image family
// `backgroundSource` when given, else a rounded rectangle in the state's fill colour.
Item {
    id: button

    property alias text: label.text
    property string backgroundSource: ""
    property string iconSource: ""
    property var fillColors: ["#4f9ff6", "#0093ff", "#0b86e0", "#bbbfc9"]  // normal hover pressed disabled
    property var textColors: ["#ffffff", "#ffffff", "#ffffff", "#ffffff"]
    property bool outlined: false
    property color borderColor: "#4f9ff6"
    property int fontSize: 13
    property string fontFamily: "Verdana"
    readonly property string buttonState: ButtonState.stateOf(enabled, false, mouse.pressed,
                                                              mouse.containsMouse, false, false)
    signal clicked()

    function colorOfState(colors) {
        return ButtonState.colorOf(buttonState, colors[0], colors[1], colors[2], colors[3])
    }

    width: 160
    height: 32

    Rectangle {
        anchors.fill: parent
        visible: button.backgroundSource === ""
        radius: 3
        color: button.colorOfState(button.fillColors)
        border.width: button.outlined ? 1 : 0
        border.color: button.borderColor
    }
    BorderImage {
        anchors.fill: parent
        visible: button.backgroundSource !== ""
        source: ButtonState.iconPath(button.backgroundSource, button.buttonState)
        border { left: 6; top: 6; right: 6; bottom: 6 }
    }
    Row {
        x: (button.width - width) / 2
        height: button.height
        spacing: 8
        Image {
            y: (button.height - height) / 2
            visible: button.iconSource !== ""
            source: ButtonState.iconPath(button.iconSource, button.buttonState)
        }
        Text {
            id: label
            y: (button.height - height) / 2
            font.family: button.fontFamily
            font.pixelSize: button.fontSize
            color: button.colorOfState(button.textColors)
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
