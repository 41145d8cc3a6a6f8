import QtQuick 2.15
import "../js/ModelHelper.js" as ModelHelper

// Where dragged thumbnails land: shows the insertion marker while it is the panel's drop index.
DropArea {
    id: area

    property Item panel
    property int dropIndex: 0
    readonly property bool edge: dropIndex === 0 || (panel && dropIndex === panel.count)

    keys: ["kestrix/pages"]
    onEntered: panel.dropIndex = dropIndex
    // The line shows only where a drop would land.
    onExited: {
        if (panel.dropIndex === dropIndex)
            panel.dropIndex = -1
    }

    Item {
        visible: area.panel && area.panel.dropIndex === area.dropIndex
        anchors.fill: parent
        // Only where the drop would change something.
        opacity: area.panel && (area.panel.filesDragged
                                || (area.panel.dragActive
                                    && ModelHelper.isMovePagesPossible(area.dropIndex, area.panel.selectedItems)))
                 ? 0.8 : 0

        Rectangle {
            visible: area.panel && area.panel.isFsp
            width: 5
            height: 125
            color: "#4f9ff6"
            x: area.dropIndex === 0 ? area.width / 2 : area.width / 2 - width
        }

        Row {
            visible: area.panel && !area.panel.isFsp
            anchors.horizontalCenter: parent.horizontalCenter
            y: area.dropIndex === 0 ? 0 : area.height / 2 - 2 - 5
            spacing: area.edge ? 0 : 32
            Rectangle { width: area.edge ? 63 : 47; height: 5; color: "#4f9ff6" }
            Rectangle { width: area.edge ? 63 : 47; height: 5; color: "#4f9ff6" }
        }
    }
}
