import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// A toolbar button inside its tool tip: an icon of resSource and, when given, a text right of it.
ToolTip {
    id: host

    // The button can be off while its tool tip still explains why.
    property bool buttonEnabled: true
    property alias resSource: button.resSource
    property alias buttonText: button.text
    property alias fakeDisabled: button.fakeDisabled
    property alias checkable: button.checkable
    property alias checked: button.checked
    property alias textColor: button.defaultTextColor
    readonly property alias hovered: host.containsMouse
    readonly property alias pressed: button.pressed
    readonly property alias iconSource: button.iconSource

    signal clicked()

    width: CommonConstants.toolbarButtonWidth
    height: CommonConstants.toolbarButtonHeight

    StyledButtonTextRight {
        id: button
        anchors.fill: parent
        enabled: host.buttonEnabled
        pointerOver: host.containsMouse
        iconWidth: host.height
        iconHeight: host.height
        fontSize: 12
        marginFromIcon: CommonConstants.buttonTextLeftMargin
        onClicked: host.clicked()
    }
}
