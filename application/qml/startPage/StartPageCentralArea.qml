import QtQuick 2.15
import kestrix.qmlitems 1.0
import "qrc:/components/js/DocumentsBarHelper.js" as DocumentsBarHelper
import "qrc:/components/js/StartPageLayout.js" as Layout

// The drop zone with its Browse button, and under it the buttons for creating, editing,
// merging and converting.
Item {
    id: centralArea

    property real windowWidth
    property real windowHeight
    readonly property bool largeLayout: Layout.isLargeLayout(windowWidth)
    readonly property bool longTexts: Layout.usesLongTexts(windowWidth)

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    width: dropZone.width
    height: buttons.y + buttons.height

    DashedBorderRect {
        id: dropZone
        objectName: "dropZone"
        y: Layout.dropZoneTop(centralArea.windowHeight)
        width: Layout.dropZoneWidth(centralArea.windowWidth)
        height: Layout.dropZoneHeight(centralArea.windowHeight)
        borderWidth: 1
        radius: 12
        color: "#0090ff"

        Text {
            id: dropHint
            anchors.horizontalCenter: parent.horizontalCenter
            y: (dropZone.height - 64) / 2
            height: 16
            verticalAlignment: Text.AlignVCenter
            text: centralArea.tr(QT_TR_NOOP("Drag and Drop your files here or"))
            color: "#5c647e"
            font.family: "Verdana"
            font.pixelSize: 13
        }

        Rectangle {
            objectName: "browseButton"
            anchors.horizontalCenter: parent.horizontalCenter
            y: dropHint.y + dropHint.height + 16
            width: 160
            height: 32
            radius: 3
            color: browseMouse.pressed ? "#0b86e0" : browseMouse.containsMouse ? "#0093ff" : "#4f9ff6"

            Text {
                anchors.centerIn: parent
                text: centralArea.tr(QT_TR_NOOP("Browse file"))
                color: "white"
                font.family: "Verdana"
                font.pixelSize: 13
            }

            MouseArea {
                id: browseMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: DocumentsBarHelper.showDocumentBrowseDialog()
            }
        }
    }

    Grid {
        id: buttons
        objectName: "largeButtons"
        y: dropZone.y + dropZone.height + (centralArea.largeLayout ? Layout.buttonsTopGap
                                                                   : Layout.smallButtonSpacing)
        // Top to bottom: the small layout has Create over Edit and Merge over Convert.
        flow: Grid.TopToBottom
        rows: centralArea.largeLayout ? 1 : 2
        columnSpacing: Layout.buttonSpacing(centralArea.windowWidth)
        rowSpacing: Layout.smallButtonSpacing

        StartPageButton {
            objectName: "createButton"
            width: Layout.buttonWidth(centralArea.windowWidth)
            height: Layout.buttonHeight(centralArea.windowWidth)
            largeLayout: centralArea.largeLayout
            imageSource: "qrc:/res/createFile_normal.png"
            heading: centralArea.tr(QT_TR_NOOP("Create"))
            description: centralArea.longTexts ? centralArea.tr(QT_TR_NOOP("CreateTextLarge"))
                                               : centralArea.tr(QT_TR_NOOP("CreateTextShort"))
            onClicked: mainWindow.createNewFile("START_PAGE")
        }
        StartPageButton {
            objectName: "editButton"
            width: Layout.buttonWidth(centralArea.windowWidth)
            height: Layout.buttonHeight(centralArea.windowWidth)
            largeLayout: centralArea.largeLayout
            imageSource: "qrc:/res/editFile_normal.png"
            heading: centralArea.tr(QT_TR_NOOP("Edit"))
            description: centralArea.longTexts ? centralArea.tr(QT_TR_NOOP("EditTextLarge"))
                                               : centralArea.tr(QT_TR_NOOP("EditTextShort"))
            onClicked: DocumentsBarHelper.showDocumentBrowseWithEditDialog()
        }
        StartPageButton {
            objectName: "mergeButton"
            width: Layout.buttonWidth(centralArea.windowWidth)
            height: Layout.buttonHeight(centralArea.windowWidth)
            largeLayout: centralArea.largeLayout
            largeImageTop: 36
            smallImageTop: 20
            imageSource: "qrc:/res/mergeFile_normal.png"
            heading: centralArea.tr(QT_TR_NOOP("Merge"))
            description: centralArea.longTexts ? centralArea.tr(QT_TR_NOOP("MergeTextLarge"))
                                               : centralArea.tr(QT_TR_NOOP("MergeTextShort"))
            onClicked: mainWindow.openMergeWindow()
        }
        StartPageButton {
            objectName: "convertButton"
            width: Layout.buttonWidth(centralArea.windowWidth)
            height: Layout.buttonHeight(centralArea.windowWidth)
            largeLayout: centralArea.largeLayout
            imageSource: "qrc:/res/convertFile_normal.png"
            heading: centralArea.tr(QT_TR_NOOP("Convert"))
            description: centralArea.longTexts ? centralArea.tr(QT_TR_NOOP("ConvertTextLarge"))
                                               : centralArea.tr(QT_TR_NOOP("ConvertTextShort"))
            onClicked: mainWindow.requestConvertWindow("START_PAGE")
        }
    }
}
