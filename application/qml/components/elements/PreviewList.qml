import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ModelHelper.js" as ModelHelper

// The thumbnail previewGrid. No cache buffer: cells, and so rendered thumbnails, exist only while
// visible.
GridView {
    id: previewGrid

    property Item panel
    readonly property alias dragProxy: dragProxy
    readonly property alias dragPicture: dragPicture

    objectName: "previewList"
    model: panel.pageModel
    cellWidth: CommonConstants.previewCellWidth
    cellHeight: CommonConstants.previewCellHeight
    // The scroll view keeps its content at x 0, so the left margin is the scroll view's inset.
    readonly property int cellsLeftMargin: panel.isFsp ? 31 : 24
    rightMargin: -10
    snapMode: GridView.SnapToRow
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 0
    highlightMoveDuration: 0
    highlightFollowsCurrentItem: true
    currentIndex: 0

    highlight: Item {
        width: previewGrid.cellWidth
        height: previewGrid.cellHeight
        Rectangle {
            readonly property Item thumb: previewGrid.currentItem ? previewGrid.currentItem.thumbnail : null
            anchors.horizontalCenter: parent.horizontalCenter
            // Centred in the cell and lifted by 5, so it frames the thumbnail lifted by 6.
            y: (previewGrid.cellHeight - height) / 2 - 5
            width: thumb ? thumb.width + 10 : 0
            height: thumb ? thumb.height + 10 : 0
            color: "#4f9ff6"
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - 10
                height: parent.height - 10
                color: "#f8f8f8"
            }
        }
    }

    delegate: Item {
        id: cell
        property alias thumbnail: previewItem
        // Wide enough for a landscape thumbnail with its frame: the scroll view clips whatever
        // sticks out on the left.
        width: Math.max(previewGrid.cellWidth - 32, previewItem.width + 10)
        height: previewGrid.cellHeight

        Rectangle {
            // The selection mark.
            anchors.centerIn: previewItem
            width: previewItem.width + 10
            height: previewItem.height + 10
            color: "#2580f6"
            opacity: 0.3
            visible: previewGrid.panel.selectedItems.indexOf(index) >= 0
        }

        PreviewItem {
            id: previewItem
            panel: previewGrid.panel
            grid: previewGrid
            pageIndex: index
            preview: model.previewData
            anchors.horizontalCenter: parent.horizontalCenter
            // Centred in the cell and lifted, leaving room for the frame above and the number below.
            y: (parent.height - height) / 2 - 6
        }

        PreviewItemDropArea {
            panel: previewGrid.panel
            dropIndex: index + 1
            x: previewGrid.panel.isFsp ? cell.width / 2 : 0
            y: previewGrid.panel.isFsp ? 0 : cell.height / 2
            width: previewGrid.cellWidth
            height: previewGrid.cellHeight
        }

        PreviewItemDropArea {
            panel: previewGrid.panel
            dropIndex: 0
            visible: index === 0
            enabled: index === 0
            x: previewGrid.panel.isFsp ? -cell.width / 2 : 0
            y: previewGrid.panel.isFsp ? 0 : -cell.height / 2
            width: previewGrid.cellWidth
            height: previewGrid.cellHeight
        }
    }

    // Once the panel has its new width the rows hold another number of pages, so the scroll
    // position of the old width shows other pages: the current page is brought into view.
    Connections {
        target: contentView
        function onViewModeChanged() {
            if (contentView.previewState === CommonConstants.previewStates.WithoutPreview)
                return
            previewGrid.positionViewAtBeginning()
            previewGrid.positionViewAtIndex(previewGrid.currentIndex, GridView.Contain)
        }
    }

    // Clicks between and below the cells, under the content.
    MouseArea {
        parent: previewGrid
        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                previewGrid.panel.emptyAreaRightClicked()
            else
                previewGrid.panel.emptyAreaClicked()
        }
    }

    // Moved by the pressed thumbnail's mouse area; the picture follows it.
    Item {
        id: dragProxy
        width: 1
        height: 1
        Drag.keys: ["kestrix/pages"]
    }

    Thumbnail {
        id: dragPicture
        z: 100
        x: dragProxy.x - width / 2
        y: dragProxy.y - height / 2
        selectedCount: previewGrid.panel.selectedItems.length
    }
}
