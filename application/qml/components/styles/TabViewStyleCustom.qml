import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/TabRules.js" as TabRules
import "../js/ContextMenus.js" as ContextMenus

// Tab bar of the main window: shrinking tabs, close buttons and the New Tab button.
TabViewStyle {
    id: style

    readonly property int currentTabWidth: TabRules.widthOfTabs(control.count, control.width)

    tabOverlap: TabRules.tabOverlap
    tabsMovable: true
    frameOverlap: 0

    tabBar: Rectangle {
        color: "#455d7c"

        FileDropArea {
            anchors.fill: parent
        }

        ToolTip {
            objectName: "newTabButton"
            x: control.count * (style.currentTabWidth - TabRules.tabOverlap) + TabRules.tabOverlap
            width: TabRules.newTabButtonWidth
            height: TabRules.tabHeight
            enabled: TabRules.canOpenTab(control.count)
            text: qsTr("New Tab") + localizationController.localeChanged + " "
                  + guiController.getShortcutText(StandardKey.AddTab)

            StyledButton {
                anchors.fill: parent
                resSource: "new_tab"
                enabled: parent.enabled
                onClicked: control.openNewTab()
            }
        }
    }

    tab: Item {
        id: tabItem

        readonly property string title: styleData.title
        readonly property string shownName: title.indexOf("file:") >= 0
                                             ? fileUtils.getFileName(title) : title
        readonly property bool closeShown: !control.isCloseButtonHidden
                                           && (styleData.selected || width > 70)

        implicitWidth: style.currentTabWidth
        implicitHeight: TabRules.tabHeight

        Image {
            anchors.fill: parent
            source: styleData.selected ? "qrc:/res/tab_active.png" : "qrc:/res/tab_inactive.png"
        }

        Text {
            anchors.left: parent.left
            anchors.right: closeButton.visible ? closeButton.left : parent.right
            anchors.leftMargin: tabItem.closeShown && tabItem.width >= 66 ? 16 : 11
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: "#ffffff"
            font.pixelSize: 12
            font.family: CommonConstants.platformSpecificFont
            text: styleData.selected && tabItem.width < 66 ? tabItem.shownName.charAt(0)
                                                           : tabItem.shownName
        }

        MouseArea {
            objectName: "tabHoverArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            // Any press puts the name away; a left press goes on to the tab bar, which selects
            // or drags the tab.
            onPressed: {
                mainToolTip.hide()
                mouse.accepted = mouse.button === Qt.RightButton
            }
            onClicked: ContextMenus.popup("TabContextMenu.qml", tabItem, { tabIndex: styleData.index })
            onContainsMouseChanged: {
                if (containsMouse)
                    mainToolTip.show(tabItem.shownName, tabItem.mapToItem(null, 0, 0).x + mouseX,
                                     tabItem.mapToItem(null, 0, 0).y + mouseY)
                else
                    mainToolTip.hide()
            }
            // A tab closed under the pointer takes its name with it.
            Component.onDestruction: {
                if (containsMouse)
                    mainToolTip.hide()
            }
        }

        StyledButton {
            id: closeButton
            objectName: "closeTabButton"
            anchors.right: parent.right
            anchors.rightMargin: 13
            y: 7
            width: 15
            height: 15
            visible: tabItem.closeShown
            resSource: "close_tab"
            onClicked: control.closeTabAt(styleData.index)
        }
    }

    frame: Item {}
}
