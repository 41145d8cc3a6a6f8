import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../commonElements"

// A format list of the conversion window: a framed box showing `text` that opens a list of
// entries {text, key} below it. Choosing an entry makes it current and emits dataChanged().
Item {
    id: combo

    property string text: ""
    property var entries: []
    property int currentIndex: -1
    readonly property string currentKey: currentIndex >= 0 && currentIndex < entries.length
                                         ? entries[currentIndex].key : ""
    readonly property bool opened: popup.opened
    readonly property int entryHeight: 36

    signal dataChanged()

    function indexOfKey(key) {
        for (var i = 0; i < entries.length; ++i) {
            if (entries[i].key === key)
                return i
        }
        return -1
    }
    // Makes the entry current as a pointer choice does.
    function choose(index) {
        currentIndex = index
        text = entries[index].text
        popup.close()
        dataChanged()
    }
    function open() { if (enabled) popup.open() }
    function close() { popup.close() }

    width: 336
    height: 52

    readonly property string imageState: !enabled ? "normal"
                                         : boxMouse.pressed || popup.opened ? "pressed"
                                         : boxMouse.containsMouse ? "hover" : "normal"

    SoftShadow { target: box }
    Rectangle {
        id: box
        anchors.fill: parent
        color: "white"
    }
    BorderImage {
        anchors.fill: parent
        anchors.margins: -8
        source: "qrc:/res/convertWindowComboBlock_" + combo.imageState + ".png"
        border { left: 12; top: 12; right: 12; bottom: 12 }
    }
    Text {
        objectName: "comboText"
        x: 20
        y: (combo.height - height) / 2
        width: 266
        elide: Text.ElideRight
        font.family: "Verdana"
        font.pixelSize: 13
        color: "#515151"
        text: combo.text
    }
    Image {
        x: 296
        y: (combo.height - height) / 2
        visible: combo.enabled
        source: "qrc:/res/convertWindowComboDropdown_" + combo.imageState + ".png"
    }
    MouseArea {
        id: boxMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: combo.open()
    }

    C2.Popup {
        id: popup
        y: combo.height
        width: combo.width
        height: Math.min(combo.entries.length * combo.entryHeight, 400)
        padding: 0
        closePolicy: C2.Popup.CloseOnEscape | C2.Popup.CloseOnPressOutside
        background: Item {
            SoftShadow { target: popupBox }
            Rectangle { id: popupBox; anchors.fill: parent; color: "white" }
        }
        contentItem: ListView {
            clip: true
            model: combo.entries
            delegate: Rectangle {
                width: combo.width
                height: combo.entryHeight
                color: index === combo.currentIndex || entryMouse.containsMouse ? "#e5f3ff" : "white"
                Text {
                    x: 20
                    y: (combo.entryHeight - height) / 2
                    font.family: "Verdana"
                    font.pixelSize: 13
                    color: "#515151"
                    text: modelData.text
                }
                Image {
                    x: combo.width - width - 20
                    y: (combo.entryHeight - height) / 2
                    visible: index === combo.currentIndex
                    source: "qrc:/res/convertWindowComboCheck_pressed.png"
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: combo.choose(index)
                }
            }
        }
    }
}
