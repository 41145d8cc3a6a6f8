import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants
import "../js/ZoomRules.js" as ZoomRules

// The editable zoom field with its list of zoom steps.
FocusScope {
    id: combo

    property int zoomValue: 100
    property bool buttonsHidden: false
    property bool fitWidthChecked: false
    property bool fitHeightChecked: false
    property int textMargin: ZoomRules.textMargin(input.text)
    readonly property var entries: ZoomRules.entries(buttonsHidden, Qt.platform.os === "osx")
    readonly property alias editText: input.text
    readonly property bool highlighted: hoverArea.containsMouse || input.activeFocus
    // The list's button: a press on it is not a press outside the list, so a click there while
    // the list is open only closes it.
    readonly property Item listButton: arrowArea

    signal zoomAccepted(int value)
    signal commandChosen(string entry)
    signal focusReturned()

    function showZoom() {
        input.text = zoomValue + "%"
        textMargin = ZoomRules.textMargin(input.text)
    }

    // An empty field shows the current zoom again; a number becomes the zoom. Keys that accept
    // hand the focus back to the pages; losing the focus to another control keeps it there.
    function accept(returnFocus) {
        var value = ZoomRules.acceptedZoom(input.text, zoomValue)
        if (value !== zoomValue)
            zoomAccepted(value)
        showZoom()
        if (returnFocus)
            focusReturned()
    }

    function step(up) {
        var value = ZoomRules.steppedZoom(zoomValue, up)
        if (value !== zoomValue)
            zoomAccepted(value)
    }

    function toggleList() {
        if (!listLoader.item)
            listLoader.setSource("qrc:/components/elements/ZoomList.qml", { combo: combo })
        var list = listLoader.item
        if (list.opened)
            list.close()
        else
            list.open()
    }

    function choose(entry) {
        if (listLoader.item)
            listLoader.item.close()
        if (ZoomRules.isCommand(entry))
            commandChosen(entry)
        else if (entry !== input.text && entry !== ZoomRules.separatorEntry)
            zoomAccepted(ZoomRules.percentOf(entry))
    }

    function displayText(entry) {
        if (entry === ZoomRules.fitHeightEntry)
            return qsTr("Fit height") + localizationController.localeChanged
        if (entry === ZoomRules.fitWidthEntry)
            return qsTr("Fit width") + localizationController.localeChanged
        if (entry === ZoomRules.fullscreenEntry)
            return qsTr("Enter fullscreen") + localizationController.localeChanged
        return entry
    }

    width: 64
    height: 28

    onZoomValueChanged: {
        if (!input.activeFocus)
            showZoom()
    }
    Component.onCompleted: input.text = ZoomRules.standardList[ZoomRules.initialIndex]

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: combo.highlighted ? "#ffffff" : "#596881"

        Rectangle {
            x: 1
            y: 1
            width: 47
            height: parent.height - 2
            radius: 4
            color: "#171C26"
            visible: combo.highlighted
        }
        Rectangle {
            x: 48
            width: 1
            height: parent.height
            color: parent.border.color
        }
    }

    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onWheel: combo.step(wheel.angleDelta.y > 0)
    }

    CustomTextInput {
        id: input
        objectName: "zoomInput"
        x: combo.textMargin
        width: 48 - x
        height: parent.height
        font.family: CommonConstants.comboBoxFont
        font.pixelSize: 12
        color: "#d5d7e0"
        selectionColor: "#086cf6"
        selectedTextColor: "#ffffff"
        validator: IntValidator { bottom: ZoomRules.minValue; top: ZoomRules.maxValue }

        onActiveFocusChanged: {
            if (activeFocus) {
                text = String(combo.zoomValue)
                combo.textMargin = 5
                selectAll()
            } else {
                combo.accept(false)
            }
        }
        onTextEdited: {
            text = ZoomRules.typedText(text)
            combo.textMargin = ZoomRules.textMargin(text)
        }
        Keys.onPressed: {
            switch (event.key) {
            case Qt.Key_Up:
            case Qt.Key_Down:
                combo.step(event.key === Qt.Key_Up)
                text = String(combo.zoomValue)
                event.accepted = true
                break
            case Qt.Key_Escape:
            case Qt.Key_Return:
            case Qt.Key_Enter:
                combo.accept(true)
                event.accepted = true
                break
            }
        }
    }

    Image {
        x: 51
        y: 7
        source: arrowArea.containsMouse ? "qrc:/res/zoomComboBoxDropDown_hover.png"
                                        : "qrc:/res/zoomComboBoxDropDown_normal.png"
    }
    MouseArea {
        id: arrowArea
        x: 49
        width: parent.width - x
        height: parent.height
        hoverEnabled: true
        onClicked: combo.toggleList()
    }

    Loader { id: listLoader }
}
