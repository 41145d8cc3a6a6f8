import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15 as C2
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// Asks for the open password of a document. The password goes straight to the document model
// and is neither logged nor kept once the prompt is answered.
Window {
    id: dialog

    property string filePath: ""
    // The prompt asks again because the password typed before was wrong.
    property bool wrongPassword: false

    function submit() {
        guiLogsController.logDebug("File password supplied.")
        var password = passwordField.text
        passwordField.text = ""
        modelController.openDocumentWithPassword({ url: dialog.filePath, password: password })
        finish()
    }

    function finish() {
        passwordField.text = ""
        dialog.visible = false
        dialog.destroy()
    }

    objectName: "passwordDialog"
    title: customizationManager.getProductNameWithOrgVersioned()
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.ApplicationModal
    visible: true
    width: 356
    height: 175
    minimumWidth: 356
    maximumWidth: 356
    minimumHeight: 175
    maximumHeight: 175
    color: "#f8f8f8"
    onClosing: finish()

    Image {
        x: 28
        y: 22
        width: 36
        height: 36
        source: "qrc:/res/lock.png"
    }

    Text {
        id: fileLabel
        x: 80
        y: 24
        width: 216
        elide: Text.ElideMiddle
        font.family: CommonConstants.dialogFont
        font.pixelSize: 12
        text: "'" + fileUtils.getFileName(dialog.filePath) + "'"
              + qsTr(" is protected.") + localizationController.localeChanged
    }

    Text {
        id: prompt
        x: 80
        anchors.top: fileLabel.bottom
        anchors.topMargin: 4
        font.family: CommonConstants.dialogFont
        font.pixelSize: 12
        text: qsTr("Enter a document open password:") + localizationController.localeChanged
    }

    C2.TextField {
        id: passwordField
        objectName: "passwordField"
        x: 80
        anchors.top: prompt.bottom
        anchors.topMargin: 24 - height / 2
        width: 216
        height: 21
        padding: 2
        focus: true
        echoMode: TextInput.Password
        font.pixelSize: 12
        background: Rectangle {
            color: "#ffffff"
            radius: 2
            border.width: 1
            border.color: "#333"
        }
        onAccepted: dialog.submit()
        Keys.onEscapePressed: dialog.finish()
    }

    Text {
        objectName: "wrongPasswordLine"
        x: 80
        anchors.top: passwordField.bottom
        anchors.topMargin: 6
        width: 216
        visible: dialog.wrongPassword
        elide: Text.ElideRight
        color: "#d0021b"
        font.family: CommonConstants.dialogFont
        font.pixelSize: 11
        text: qsTr("Wrong password. Try again.") + localizationController.localeChanged
    }

    Row {
        x: 80
        y: 123
        spacing: 16
        DialogButton {
            objectName: "okButton"
            text: qsTr("OK") + localizationController.localeChanged
            onClicked: dialog.submit()
        }
        DialogButton {
            objectName: "cancelButton"
            filled: false
            text: qsTr("Cancel") + localizationController.localeChanged
            onClicked: dialog.finish()
        }
    }
}
