import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../js/ButtonState.js" as ButtonState
import "../js/CommonConstants.js" as CommonConstants

// Button whose icon "qrc:/res/<resSource>_<state>.png" and colours follow its state.
// fakeDisabled looks disabled but stays clickable, so that a click can explain why.
Button {
    id: button

    property string resSource: ""
    property bool fakeDisabled: false
    property int iconWidth: 0
    property int iconHeight: 0
    property int borderWidth: 0
    property int borderRadius: 0
    property color borderColor: "transparent"
    property color defaultTextColor: "#ffffff"
    property color hoveredTextColor: "#ffffff"
    property color pressedTextColor: "#ffffff"
    property color disabledTextColor: "#ffffff"
    property int fontSize: 8
    property string fontFamily: CommonConstants.platformSpecificFont
    property color defaultBackgroundColor: "transparent"
    property color hoveredBackgroundColor: "transparent"
    property color pressedBackgroundColor: "transparent"
    property color disabledBackgroundColor: "transparent"
    // Whether the pointer is over the button; a button inside a tool tip takes the tool tip's.
    property bool pointerOver: hovered

    readonly property string buttonState: ButtonState.stateOf(enabled, fakeDisabled, pressed,
                                                              pointerOver, checkable, checked)
    readonly property string iconSource: ButtonState.iconPath(resSource, buttonState)
    readonly property color currentTextColor: ButtonState.colorOf(
        buttonState, defaultTextColor, hoveredTextColor, pressedTextColor, disabledTextColor)
    readonly property color currentBackgroundColor: ButtonState.colorOf(
        buttonState, defaultBackgroundColor, hoveredBackgroundColor, pressedBackgroundColor,
        disabledBackgroundColor)

    style: ButtonStyle {
        background: Rectangle {
            color: button.currentBackgroundColor
            radius: button.borderRadius
            border.width: button.borderWidth
            border.color: button.borderColor
        }
        label: Item {
            Image {
                anchors.centerIn: parent
                source: button.iconSource
                width: button.iconWidth > 0 ? button.iconWidth : implicitWidth
                height: button.iconHeight > 0 ? button.iconHeight : implicitHeight
            }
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
