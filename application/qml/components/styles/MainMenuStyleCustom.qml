import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../js/CommonConstants.js" as CommonConstants

// Menu bar drawn inside the window, with its menus.
MenuBarStyle {
    background: Rectangle { color: "#455d7c" }

    itemDelegate: Rectangle {
        implicitWidth: titleText.contentWidth + 40
        implicitHeight: 23
        color: styleData.open || styleData.selected ? "#296AAE" : "transparent"
        Text {
            id: titleText
            anchors.centerIn: parent
            text: formatMnemonic(styleData.text, styleData.underlineMnemonic)
            color: styleData.enabled ? "#ffffff" : "#98A2AD"
            font.pixelSize: 12
            font.family: CommonConstants.platformSpecificFont
        }
    }

    menuStyle: MenuStyle {
        frame: Rectangle {
            color: "#455d7c"
            border.width: 1
            border.color: "#455d7c"
        }
        itemDelegate.background: Rectangle {
            color: styleData.selected || styleData.open ? "#296AAE" : "#455d7c"
        }
        itemDelegate.label: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: 20
            // The shortcut text sits on this baseline.
            baselineOffset: label.y + label.baselineOffset
            Text {
                id: label
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: formatMnemonic(styleData.text, styleData.underlineMnemonic)
                color: styleData.enabled ? "#ffffff" : "#98A2AD"
                font.pixelSize: 12
                font.family: CommonConstants.platformSpecificFont
            }
        }
        itemDelegate.checkmarkIndicator: Image {
            width: 13
            height: 9
            source: "qrc:/res/menuCheck.png"
            visible: styleData.checked
        }
        itemDelegate.submenuIndicator: Image {
            source: styleData.enabled ? "qrc:/res/menuSubmenu.png" : "qrc:/res/menuSubmenu_disabled.png"
        }
        itemDelegate.shortcut: Text {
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
}
