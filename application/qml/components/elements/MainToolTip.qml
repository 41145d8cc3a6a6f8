import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/TabRules.js" as TabRules

// The window's one tool tip, placed near the pointer and kept inside the window.
Rectangle {
    id: toolTip

    function show(text, pointerX, pointerY) {
        label.text = text
        var position = TabRules.toolTipPosition(pointerX, pointerY, width, height,
                                                parent.width, parent.height,
                                                Qt.platform.os === "osx")
        x = position.x
        y = position.y
        visible = true
    }
    function hide() {
        visible = false
    }

    visible: false
    z: 1000
    width: label.contentWidth + 20
    height: label.contentHeight + 3
    color: "#f8f8f8"
    border.width: 1
    border.color: "gray"

    Text {
        id: label
        anchors.centerIn: parent
        color: "black"
        font.family: CommonConstants.toolTipFont
        font.pixelSize: 11
    }
}
