import QtQuick 2.15
import kestrix.qmlitems 1.0
import "../commonElements"
import "../js/MultiselectHelper.js" as MultiselectHelper
import "../js/ModelHelper.js" as ModelHelper

// One thumbnail with its page number; presses select, drags move the selected pages.
Item {
    id: thumb

    property Item panel
    property Item grid
    property int pageIndex: 0
    property alias preview: pageListItem.preview
    property bool imageArrived: false

    // The page list item sizes itself to the page's thumbnail box (upright or turned); the
    // thumbnail follows it rather than stretching it, which would feed the size back in a loop.
    width: pageListItem.width
    height: pageListItem.height

    Shadow { target: pageListItem; visible: thumb.imageArrived }

    PageListItem {
        id: pageListItem
        objectName: "pageListItem"
        width: 116
        height: 162
        onImageChanged: thumb.imageArrived = true
        Component.onCompleted: thumb.imageArrived = haveValidImage()
    }

    KestrixLogoLoader {
        visible: !thumb.imageArrived
        circleWidth: 14
        circleHeight: 14
        distanceBetweenCircles: 10
    }

    Text {
        anchors.top: parent.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: thumb.pageIndex + 1
        font.pixelSize: 12
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: {
                thumb.panel.itemClicked(thumb.pageIndex, mouse)
                if (mouse.button === Qt.RightButton && !thumb.panel.editPagesForbidden)
                    thumb.panel.popupPageContextMenu(thumb)
            }
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        anchors.margins: -10
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: customizationManager.getAvailable("dragContent", 1) ? thumb.panel.dragProxy : null
        drag.axis: thumb.panel.isFsp ? Drag.XAndYAxis : Drag.YAxis
        drag.smoothed: false

        onPressed: {
            if (!MultiselectHelper.isIndexSelected(thumb.panel, thumb.pageIndex)
                    && !MultiselectHelper.isMultiselectModifierPresent(mouse))
                thumb.panel.itemClicked(thumb.pageIndex, mouse)
            thumb.panel.deselectObjects()
            var point = mapToItem(thumb.grid, mouse.x, mouse.y)
            thumb.panel.prepareDrag(pageListItem.width, pageListItem.height, point.x, point.y)
            thumb.panel.forceActiveFocus()
        }
        onReleased: {
            if (drag.active)
                return
            // The selection is settled before the menu acting on it shows.
            thumb.panel.itemClicked(thumb.pageIndex, mouse)
            if (mouse.button === Qt.RightButton)
                thumb.panel.popupPageContextMenu(thumb)
        }
        onDoubleClicked: {
            if (!MultiselectHelper.isMultiselectModifierPresent(mouse))
                thumb.panel.itemDoubleClicked(thumb.pageIndex)
        }
        drag.onActiveChanged: {
            if (drag.active)
                thumb.panel.startDrag(thumb.pageIndex)
            else
                thumb.panel.finishDrag()
        }
    }
}
