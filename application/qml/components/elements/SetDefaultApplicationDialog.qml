import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15 as C2
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// Offers to make the program the default viewer for PDF files.
Window {
    id: dialog

    property var yesHandler: null
    property var hideHandler: null

    function finish() {
        dialog.visible = false
        dialog.destroy()
    }

    title: customizationManager.getProductNameWithOrgVersioned()
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.ApplicationModal
    visible: true
    color: "#f8f8f8"
    width: content.width + 36
    height: content.height + 36
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    onClosing: dialog.destroy()

    Column {
        id: content
        x: 18
        y: 18
        spacing: 18

        Row {
            spacing: 18
            Image {
                width: 28
                height: 28
                source: "qrc:/res/info.png"
            }
            Text {
                id: question
                font.family: CommonConstants.dialogFont
                font.pixelSize: 12
                text: (qsTr("%1 is not currently configured to be\nthe default application for PDF files.\n\nWould you like to make PDF files open with %1?")
                       + localizationController.localeChanged)
                      .arg(customizationManager.getProductNameWithOrgVersioned())
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24
            DialogButton {
                objectName: "yesButton"
                text: qsTr("Yes") + localizationController.localeChanged
                onClicked: {
                    if (dialog.yesHandler)
                        dialog.yesHandler()
                    dialog.finish()
                }
            }
            DialogButton {
                objectName: "noButton"
                filled: false
                text: qsTr("No") + localizationController.localeChanged
                onClicked: dialog.finish()
            }
        }

        C2.CheckBox {
            objectName: "doNotShowCheckBox"
            x: 46
            checked: false
            font.family: CommonConstants.dialogFont
            font.pixelSize: 12
            text: qsTr("Do not show this message again.") + localizationController.localeChanged
            onCheckedChanged: {
                if (dialog.hideHandler)
                    dialog.hideHandler(checked)
            }
        }
    }
}
