import QtQuick 2.15
import kestrix.qmlitems 1.0

// The picture that follows the pointer while thumbnails are dragged.
Item {
    id: picture

    property int selectedCount: 1
    property int requestedPage: -1

    // The picture comes once the engine has drawn it.
    function updatePageImage(pageNumber) {
        requestedPage = pageNumber
        if (typeof modelController.requestPageCustomImage === "function")
            modelController.requestPageCustomImage(pageNumber, Qt.size(width, height))
    }

    Connections {
        target: modelController
        ignoreUnknownSignals: true
        function onPageCustomImageReady(index, image) {
            if (index === picture.requestedPage)
                thumbnailItem.image = image
        }
    }

    width: 162
    height: 116
    visible: false
    opacity: 0.65

    Repeater {
        model: Math.min(2, Math.max(0, picture.selectedCount - 1))
        Rectangle {
            x: 6 * (index + 1)
            y: -6 * (index + 1)
            z: -1 - index
            width: picture.width
            height: picture.height
            color: "white"
            border.color: "#adadad"
            border.width: 1
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -1
        color: "#adadad"
    }

    ThumbnailItem {
        id: thumbnailItem
        anchors.fill: parent
    }

    Rectangle {
        visible: picture.selectedCount > 1
        anchors.right: parent.right
        anchors.top: parent.top
        width: badgeText.width + 12
        height: badgeText.height + 8
        radius: 4
        color: "#4f9ff6"
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: picture.selectedCount
            color: "white"
            font.family: "Open Sans"
            font.pixelSize: 11
        }
    }
}
