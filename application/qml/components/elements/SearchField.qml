import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// The search text field of the toolbar; Return searches from the current page on.
Item {
    id: field

    property alias text: input.text

    signal searchRequested(string text)
    signal closeRequested()

    function takeFocus() { input.forceActiveFocus() }

    width: CommonConstants.toolbarActiveSearchButtonWidth
    height: CommonConstants.toolbarButtonHeight

    onVisibleChanged: {
        if (visible)
            takeFocus()
    }

    Image {
        anchors.fill: parent
        source: "qrc:/res/searchButtonEnabled_normal.png"
    }

    CustomTextInput {
        id: input
        objectName: "searchInput"
        anchors.fill: parent
        anchors.leftMargin: 27
        anchors.rightMargin: 24
        anchors.topMargin: 2
        font.pixelSize: 12
        font.family: CommonConstants.platformSpecificFont
        color: "#ffffff"
        selectionColor: "#4a90e2"
        onAccepted: field.searchRequested(text)

        Text {
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: qsTr("Search...") + localizationController.localeChanged
            color: "#bdbdbd"
            font: input.font
        }
    }

    StyledButton {
        objectName: "searchCloseButton"
        x: parent.width - width - 4
        y: 6
        width: CommonConstants.toolbarCloseButtonWidth
        height: CommonConstants.toolbarCloseButtonHeight
        resSource: "searchCloseButton"
        onClicked: field.closeRequested()
    }
}
