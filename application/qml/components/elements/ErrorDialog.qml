import QtQuick 2.15
import QtQuick.Window 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// Message box with up to three buttons; a button runs its handler, then the box goes away.
// Closing the window by its close button runs no handler.
Window {
    id: dialog

    property string errorMessage: ""
    property string errorDescription: ""
    property bool iconVisible: true
    property string visibleButtons: ""
    property var okHandler: null
    property var noHandler: null
    property var cancelHandler: null
    property var okButtonTextGetter: null
    property var noButtonTextGetter: null
    property var cancelButtonTextGetter: null

    readonly property bool hasOk: visibleButtons.indexOf("Ok") >= 0
    readonly property bool hasNo: visibleButtons.indexOf("No") >= 0
    readonly property bool hasCancel: visibleButtons.indexOf("Cancel") >= 0
    // Wide enough for the buttons with a margin on both sides; long labels widen both.
    readonly property int dialogWidth: Math.max(hasNo || hasCancel ? 460 : 400, buttons.width + 48)
    // Tall enough for every line of the texts above the buttons.
    readonly property int textBottom: description.visible ? description.y + description.height
                                                          : message.y + message.height
    readonly property int dialogHeight: Math.max(112, Math.ceil(textBottom) + 12 + buttons.height + 12)

    // Return takes the filled Ok button, Escape the Cancel button; without that button the box
    // closes as its frame's close button does, running no handler.
    function answerKey(key) {
        var isReturn = key === Qt.Key_Return || key === Qt.Key_Enter
        if (!isReturn && key !== Qt.Key_Escape)
            return false
        var button = isReturn ? "Ok" : "Cancel"
        if (visibleButtons.indexOf(button) >= 0)
            clickButton(button)
        else
            close()
        return true
    }

    function labelOf(getter, fallback) {
        return getter ? getter() : fallback
    }

    function finish() {
        dialog.visible = false
        dialog.destroy()
    }

    // Runs the handler of the named button ("Ok", "No" or "Cancel") and closes the box.
    function clickButton(name) {
        var handler = name === "Ok" ? okHandler : name === "No" ? noHandler : cancelHandler
        if (handler)
            handler()
        finish()
    }

    title: customizationManager.getProductNameWithOrgVersioned()
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.ApplicationModal
    visible: true
    width: dialogWidth
    height: dialogHeight
    minimumWidth: dialogWidth
    maximumWidth: dialogWidth
    minimumHeight: dialogHeight
    maximumHeight: dialogHeight
    color: "#f8f8f8"
    onClosing: dialog.destroy()

    Item {
        objectName: "dialogKeys"
        focus: true
        Keys.onPressed: event.accepted = dialog.answerKey(event.key)
    }

    Image {
        x: 18
        y: 18
        width: 28
        height: 28
        visible: dialog.iconVisible
        source: "qrc:/res/info.png"
    }

    Text {
        id: message
        objectName: "dialogMessage"
        y: 21
        x: 50
        width: dialog.width - 100
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: CommonConstants.dialogFont
        font.pixelSize: 12
        text: dialog.errorMessage
    }

    Text {
        id: description
        anchors.top: message.bottom
        anchors.topMargin: 4
        x: 50
        width: dialog.width - 100
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: CommonConstants.dialogFont
        font.pixelSize: 11
        visible: text !== ""
        text: dialog.errorDescription
    }

    Row {
        id: buttons
        objectName: "dialogButtons"
        x: (dialog.width - width) / 2
        y: dialog.height - height - 12
        spacing: 16

        DialogButton {
            objectName: "okButton"
            visible: dialog.hasOk
            filled: true
            text: dialog.labelOf(dialog.okButtonTextGetter,
                                 qsTr("OK") + localizationController.localeChanged)
            onClicked: dialog.clickButton("Ok")
        }
        DialogButton {
            objectName: "noButton"
            visible: dialog.hasNo
            filled: false
            text: dialog.labelOf(dialog.noButtonTextGetter,
                                 qsTr("No") + localizationController.localeChanged)
            onClicked: dialog.clickButton("No")
        }
        DialogButton {
            objectName: "cancelButton"
            visible: dialog.hasCancel
            filled: false
            text: dialog.labelOf(dialog.cancelButtonTextGetter,
                                 qsTr("Cancel") + localizationController.localeChanged)
            onClicked: dialog.clickButton("Cancel")
        }
    }
}
