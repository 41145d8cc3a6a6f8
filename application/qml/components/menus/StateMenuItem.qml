import QtQuick.Controls 1.4

// A checkable item whose mark always shows a state kept elsewhere: triggering it only asks for
// a change, and the mark follows the state, not the click.
MenuItem {
    property bool shownState: false

    checkable: true
    checked: shownState
    onTriggered: checked = Qt.binding(function() { return shownState })
}
