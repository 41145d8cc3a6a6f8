import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// Styled button with the icon at one edge and the text beside it.
StyledButton {
    id: button

    property bool isRatherIconLeftSide: true
    property int marginFromIcon: 6
    property int textVerticalCenterOffset: 0

    defaultTextColor: "#D5D7E0"
    hoveredTextColor: "#ffffff"
    pressedTextColor: "#4C9EF6"
    disabledTextColor: "#84888F"

    style: ButtonStyle {
        background: Rectangle {
            color: button.currentBackgroundColor
            radius: button.borderRadius
            border.width: button.borderWidth
            border.color: button.borderColor
        }
        label: Item {
            Image {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: button.isRatherIconLeftSide ? parent.left : undefined
                anchors.right: button.isRatherIconLeftSide ? undefined : parent.right
                source: button.iconSource
                width: button.iconWidth > 0 ? button.iconWidth : implicitWidth
                height: button.iconHeight > 0 ? button.iconHeight : implicitHeight
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: button.textVerticalCenterOffset
                anchors.left: button.isRatherIconLeftSide ? icon.right : undefined
                anchors.right: button.isRatherIconLeftSide ? undefined : icon.left
                anchors.leftMargin: button.marginFromIcon
                anchors.rightMargin: button.marginFromIcon
                text: button.text
                color: button.currentTextColor
                font.pixelSize: button.fontSize
                font.family: button.fontFamily
            }
        }
    }
}
