import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants

// The grey frame around an object of the page under the pointer in edit mode.
Rectangle {
    property rect __rect

    x: __rect.x - CommonConstants.hoverIndent / 2
    y: __rect.y - CommonConstants.hoverIndent / 2
    width: __rect.width + CommonConstants.hoverIndent
    height: __rect.height + CommonConstants.hoverIndent
    color: "transparent"
    border.width: 1
    border.color: "#808080"
}
