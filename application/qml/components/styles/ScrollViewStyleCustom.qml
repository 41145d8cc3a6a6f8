import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// Scroll bars with a rounded handle and optional arrow buttons.
ScrollViewStyle {
    id: style

    property color borderColor: "#455d7c"
    property color backgroundColor: "#ffffff"
    property int scrollBarSize: 12
    property bool controlsVisible: true

    function arrowSource(name, pressed, hovered) {
        return "qrc:/res/" + name + (pressed ? "_pressed.png" : hovered ? "_hover.png" : "_normal.png")
    }

    transientScrollBars: false

    handle: Item {
        implicitWidth: style.scrollBarSize
        implicitHeight: style.scrollBarSize
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 2
            anchors.topMargin: 2
            anchors.rightMargin: 1
            anchors.bottomMargin: 1
            radius: 1
            color: styleData.pressed ? "#899eb1" : styleData.hovered ? "#9eafbf" : "#c1cbd4"
        }
    }

    scrollBarBackground: Rectangle {
        implicitWidth: style.scrollBarSize
        implicitHeight: style.scrollBarSize
        color: style.backgroundColor
        Rectangle {
            width: styleData.horizontal ? parent.width : 1
            height: styleData.horizontal ? 1 : parent.height
            color: style.borderColor
            opacity: 0.5
        }
    }

    // An Item around the arrow: an Image's implicit size is read-only.
    decrementControl: Item {
        implicitWidth: style.controlsVisible ? style.scrollBarSize : 0
        implicitHeight: style.controlsVisible ? style.scrollBarSize : 0
        visible: style.controlsVisible
        Image {
            anchors.fill: parent
            source: style.arrowSource(styleData.horizontal ? "scrollLeft" : "scrollUp",
                                      styleData.pressed, styleData.hovered)
        }
    }

    // An Item around the arrow: an Image's implicit size is read-only.
    incrementControl: Item {
        implicitWidth: style.controlsVisible ? style.scrollBarSize : 0
        implicitHeight: style.controlsVisible ? style.scrollBarSize : 0
        visible: style.controlsVisible
        Image {
            anchors.fill: parent
            source: style.arrowSource(styleData.horizontal ? "scrollRight" : "scrollDown",
                                      styleData.pressed, styleData.hovered)
        }
    }
}
