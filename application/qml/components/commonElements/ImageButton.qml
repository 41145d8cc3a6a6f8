import QtQuick 2.15
import "../js/ButtonState.js" as ButtonState

// A button drawn only by its image "qrc:/res/<resSource>_<state>.png".
Item {
    id: button

    property string resSource: ""
    readonly property string buttonState: ButtonState.stateOf(enabled, false, mouse.pressed,
                                                              mouse.containsMouse, false, false)
    signal clicked()

    Image {
        anchors.fill: parent
        source: ButtonState.iconPath(button.resSource, button.buttonState)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
