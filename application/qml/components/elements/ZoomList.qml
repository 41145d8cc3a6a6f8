import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../js/CommonConstants.js" as CommonConstants
import "../js/ZoomRules.js" as ZoomRules

// The zoom field's drop-down list of zoom steps and fit commands. Loaded when first opened, so
// that the controls it is made of load only then.
Item {
    property Item combo
    readonly property alias opened: list.opened

    function open() { list.open() }
    function close() { list.close() }

    objectName: "zoomList"

    C2.Popup {
        id: list
        parent: combo.listButton
        closePolicy: C2.Popup.CloseOnEscape | C2.Popup.CloseOnPressOutsideParent
        x: -parent.x
        y: combo.height + 2
        width: 110
        height: Math.min(600, listView.contentHeight + 2 * padding)
        padding: 2
        background: Rectangle { color: "#455D7C"; radius: 2 }

        ListView {
            id: listView
            anchors.fill: parent
            model: combo.entries
            currentIndex: ZoomRules.currentIndex(combo.entries, combo.editText, combo.fitWidthChecked,
                                                 combo.fitHeightChecked)
            delegate: Rectangle {
                width: listView.width
                height: modelData === ZoomRules.separatorEntry ? 7 : 22
                radius: 2
                color: index === listView.currentIndex ? "#262D3B" : "transparent"

                Rectangle {
                    visible: modelData === ZoomRules.separatorEntry
                    anchors.centerIn: parent
                    width: parent.width - 8
                    height: 1
                    color: "#596881"
                }
                Text {
                    visible: modelData !== ZoomRules.separatorEntry
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    text: combo.displayText(modelData)
                    font.family: CommonConstants.comboBoxFont
                    font.pixelSize: 12
                    color: entryArea.containsMouse ? "#ffffff" : "#d5d7e0"
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: combo.choose(modelData)
                }
            }
        }
    }
}
