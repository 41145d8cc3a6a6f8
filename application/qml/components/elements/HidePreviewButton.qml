import QtQuick 2.15
import "../commonElements"

// The narrow bar beside the thumbnails that hides or shows them.
Rectangle {
    id: button

    property bool showing: true
    readonly property var colours: showing ? ["#9dadbc", "#b0bcc8", "#798fa4"]
                                           : ["#455d7c", "#48729a", "#375673"]
    signal clicked()

    color: mouseArea.pressed ? colours[2] : mouseArea.containsMouse ? colours[1] : colours[0]

    Image {
        anchors.centerIn: parent
        width: 10
        height: 10
        source: "qrc:/res/" + (button.showing ? "previewHide" : "previewShow") + "_normal.png"
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }

    ToolTip {
        anchors.fill: parent
        text: (button.showing ? qsTr("Hide preview") : qsTr("Show preview"))
              + localizationController.localeChanged
    }
}
