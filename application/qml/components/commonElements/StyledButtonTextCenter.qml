import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// Styled button with the text centred beside a left icon, or over the icon as background.
StyledButton {
    id: button

    property bool iconIsBackground: false

    fontSize: 12

    style: ButtonStyle {
        background: Rectangle {
            color: button.currentBackgroundColor
            radius: button.borderRadius
            border.width: button.borderWidth
            border.color: button.borderColor
            Image {
                anchors.fill: parent
                visible: button.iconIsBackground
                source: button.iconIsBackground ? button.iconSource : ""
            }
        }
        label: Item {
            Image {
                id: icon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: !button.iconIsBackground
                source: button.iconIsBackground ? "" : button.iconSource
                width: button.iconWidth > 0 ? button.iconWidth : implicitWidth
                height: button.iconHeight > 0 ? button.iconHeight : implicitHeight
            }
            Item {
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.left: button.iconIsBackground ? parent.left : icon.right
                Text {
                    anchors.centerIn: parent
                    text: button.text
                    color: button.currentTextColor
                    font.pixelSize: button.fontSize
                    font.family: button.fontFamily
                }
            }
        }
    }
}
