import QtQuick 2.15

// Text input that selects all of its text when it gains the focus.
TextInput {
    id: input

    selectByMouse: true
    clip: true
    verticalAlignment: TextInput.AlignVCenter
    onActiveFocusChanged: {
        if (activeFocus)
            selectAll()
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.IBeamCursor
    }
}
