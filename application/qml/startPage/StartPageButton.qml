import QtQuick 2.15

// One of the start page's large buttons: an image, a heading and a short description, laid
// out in a column (large layout) or in a row (small layout).
Rectangle {
    id: button

    property bool largeLayout: true
    property string imageSource
    property string heading
    property string description
    // Taller images sit higher.
    property int largeImageTop: 44
    property int smallImageTop: 25

    signal clicked()

    radius: 12
    color: "white"
    border.color: "#0090FF"
    border.width: mouseArea.containsMouse ? 2 : 1

    Image {
        id: image
        x: button.largeLayout ? 15 : 14
        y: button.largeLayout ? button.largeImageTop : button.smallImageTop
        source: button.imageSource
    }

    Text {
        id: headingText
        x: button.largeLayout ? 15 : image.x + image.width + 16
        y: button.largeLayout ? 144 : 31
        text: button.heading
        color: "#2f3a4f"
        font.family: "Verdana"
        font.pixelSize: 15
        font.bold: true
    }

    Text {
        objectName: "description"
        x: headingText.x
        y: headingText.y + headingText.height + 8
        width: button.width - x - 12
        text: button.description
        wrapMode: Text.WordWrap
        color: "#5c647e"
        font.family: "Verdana"
        font.pixelSize: 13
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
