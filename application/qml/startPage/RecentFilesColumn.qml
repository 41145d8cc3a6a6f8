import QtQuick 2.15
import "qrc:/components/commonElements"

// The recently opened documents, newest first; a click opens one. The model always has as
// many rows as the list may hold, so the unused ones are hidden.
Item {
    id: column

    readonly property int headerHeight: 40
    readonly property color lineColor: "#dadbdc"

    Text {
        x: 11
        y: 13
        text: qsTr("Recent files") + localizationController.localeChanged
        color: "#5c647e"
        font.family: "Verdana"
        font.pixelSize: 13
    }

    StyledButton {
        objectName: "clearRecentButton"
        x: column.width - 1 - 8 - width
        y: 8
        width: 24
        height: 24
        resSource: "trashButton"
        enabled: !recentFilesModel.recentFilesEmpty
        onClicked: guiController.clearRecentClicked()
    }

    Rectangle {
        y: column.headerHeight
        width: column.width
        height: 1
        color: column.lineColor
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: column.height
        color: column.lineColor
    }

    ListView {
        objectName: "recentFilesList"
        y: column.headerHeight + 1
        width: column.width - 1
        height: column.height - y
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: recentFilesModel

        delegate: MouseArea {
            id: row

            readonly property string fileName: docName
            readonly property bool highlighted: containsMouse || pressed

            objectName: "recentFileRow"
            width: ListView.view.width
            height: fileName === "" ? 0 : 45
            visible: fileName !== ""
            hoverEnabled: true
            onClicked: {
                toolTip.stop()
                guiLogsController.logDebug("Attempt to open file from: " + "RECENT")
                modelController.openDocument({ url: docUrl, method: "RECENT" })
            }

            Rectangle {
                anchors.fill: parent
                color: row.highlighted ? "#4F9FF6" : "transparent"
            }

            Text {
                x: 12
                y: 14
                width: row.width - 2 * x
                text: "•   " + row.fileName
                elide: Text.ElideRight
                color: row.highlighted ? "white" : "#5c647e"
                font.family: "Verdana"
                font.pixelSize: 13
            }

            // A child, so that the row keeps its own hover while the tip waits.
            ToolTip {
                id: toolTip
                anchors.fill: parent
                text: row.fileName
            }
        }
    }
}
