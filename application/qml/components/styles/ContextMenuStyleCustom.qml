import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../js/CommonConstants.js" as CommonConstants

// Context menus: the menu bar's colours, right-aligned item texts.
MenuStyle {
    frame: Rectangle {
        color: "#455d7c"
        border.width: 1
        border.color: "#455d7c"
    }
    itemDelegate.background: Rectangle {
        color: styleData.selected || styleData.open ? "#296AAE" : "#455d7c"
    }
    itemDelegate.label: Item {
        implicitWidth: label.implicitWidth + 32
        implicitHeight: 20
        // The shortcut text sits on this baseline.
        baselineOffset: label.y + label.baselineOffset
        Text {
            id: label
            anchors.right: parent.right
            anchors.rightMargin: 32
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: formatMnemonic(styleData.text, styleData.underlineMnemonic)
            color: styleData.enabled ? "#ffffff" : "#98A2AD"
            font.pixelSize: 12
            font.family: CommonConstants.platformSpecificFont
        }
    }
    itemDelegate.shortcut: Text {
        horizontalAlignment: Text.AlignRight
        text: styleData.shortcut
        color: styleData.enabled ? "#ffffff" : "#98A2AD"
        font.pixelSize: 12
        font.family: CommonConstants.platformSpecificFont
    }
    separator: Rectangle {
        implicitHeight: 1
        color: "black"
    }
}
