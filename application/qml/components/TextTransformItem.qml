import QtQuick 2.15
import "js/ContextMenus.js" as ContextMenus

// The text input of a text object's overlay. Scaled with the view; its paddings are divided by
// the scale, so they stay the same number of view pixels.
TextInput {
    id: input

    property alias textScaleX: inputScale.xScale
    property alias textScaleY: inputScale.yScale

    objectName: "StyledText"
    transform: Scale { id: inputScale; xScale: 1; yScale: 1 }
    topPadding: 5 / textScaleY
    bottomPadding: 10 / textScaleY
    leftPadding: 6 / textScaleX
    rightPadding: 6 / textScaleX
    selectionColor: "#a8cdf1"
    selectedTextColor: "black"
    selectByMouse: true

    function setActiveInput(activate) {
        if (activate)
            input.forceActiveFocus()
        else
            input.focus = false
    }
    function setCursorPosition(x, y) {
        input.cursorPosition = input.positionAt(x, y)
    }
    function popupContextMenu() {
        var menu = ContextMenus.popup("TextInputContextMenu.qml", input, { input: input })
        if (menu)
            menu.textEdited.connect(function() { if (input.parent) input.parent.setText(input.text) })
        return menu
    }

    onContentSizeChanged: if (parent) parent.onContentSizeChanged()
    onEditingFinished: if (parent) parent.setText(text)
    onTextChanged: if (activeFocus && parent) parent.setText(text)
    onAccepted: {
        if (parent)
            parent.accepted()
        setActiveInput(false)
    }

    // The input takes only the left button; a right click inside it opens its edit menu.
    MouseArea {
        objectName: "textInputMenuArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: input.popupContextMenu()
    }
}
