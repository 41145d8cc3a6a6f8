import QtQuick 2.15

// A line along one side ("top", "bottom", "left" or "right") of the parent.
Rectangle {
    property string side: "bottom"
    property int borderSize: 1
    readonly property bool horizontal: side === "top" || side === "bottom"

    x: side === "right" ? parent.width - borderSize : 0
    y: side === "bottom" ? parent.height - borderSize : 0
    width: horizontal ? parent.width : borderSize
    height: horizontal ? borderSize : parent.height
}
