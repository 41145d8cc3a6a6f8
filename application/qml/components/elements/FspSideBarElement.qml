import QtQuick 2.15
import QtQuick.Controls.Styles 1.4
import "../commonElements"

// One page action of the full-screen thumbnail side bar: an icon cell, and the text beside it
// while the bar is maximized.
ToolTip {
    id: element

    property bool maximized: true
    property string label: ""
    property alias resSource: button.resSource
    property alias buttonEnabled: button.enabled
    property alias button: button
    signal clicked()

    width: maximized ? 170 : 54
    height: 40

    StyledButton {
        id: button
        anchors.fill: parent
        pointerOver: element.containsMouse
        text: element.maximized ? element.label : ""
        fontSize: 12
        defaultTextColor: "#ffffff"
        hoveredTextColor: "#ffffff"
        pressedTextColor: "#ffffff"
        disabledTextColor: "#657f98"
        hoveredBackgroundColor: "#6380a3"
        pressedBackgroundColor: "#4f7aae"
        onClicked: element.clicked()

        style: ButtonStyle {
            padding { left: 0; right: 0; top: 0; bottom: 0 }
            background: Rectangle { color: button.currentBackgroundColor }
            label: Item {
                Item {
                    id: iconCell
                    width: 54
                    height: 40
                    Image {
                        anchors.centerIn: parent
                        source: button.iconSource
                    }
                }
                Text {
                    anchors.left: iconCell.right
                    anchors.verticalCenter: iconCell.verticalCenter
                    text: button.text
                    color: button.currentTextColor
                    font.pixelSize: button.fontSize
                    font.family: button.fontFamily
                }
            }
        }
    }
}
