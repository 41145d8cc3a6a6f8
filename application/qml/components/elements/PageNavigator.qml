import QtQuick 2.15
import "../js/CommonConstants.js" as CommonConstants

// The page number field with " / count" behind it.
Item {
    id: navigator

    property int currentPage: 0
    property int pagesCount: 0

    signal pageRequested(string text)
    signal focusReturned()

    function showCurrentPage() {
        input.text = currentPage > 0 ? String(currentPage) : ""
    }

    // The field holds every digit of the page count, the label follows 4 pixels after it, and
    // the next control comes after both.
    width: Math.max(80, label.x + label.implicitWidth)
    height: 19

    onCurrentPageChanged: showCurrentPage()
    Component.onCompleted: showCurrentPage()

    Rectangle {
        id: box
        width: Math.max(30, Math.ceil(widestNumber.advanceWidth) + 4)
        height: parent.height
        color: hoverArea.containsMouse || input.activeFocus ? "#171C26" : "transparent"
        radius: 2

        CustomTextInput {
            id: input
            anchors.fill: parent
            anchors.rightMargin: 2
            objectName: "pageNumberInput"
            horizontalAlignment: TextInput.AlignRight
            font.pixelSize: 12
            font.family: CommonConstants.platformSpecificFont
            color: "#d5d7e0"
            selectionColor: "#086cf6"
            validator: IntValidator { bottom: 1; top: Math.max(1, navigator.pagesCount) }

            // The last text that names a page (or is empty); numbers past the end are refused.
            property string lastValidText: ""

            onTextEdited: {
                if (text === "0")
                    text = ""
                if (text !== "" && parseInt(text, 10) > navigator.pagesCount)
                    text = lastValidText
                lastValidText = text
            }
            onActiveFocusChanged: {
                if (activeFocus) {
                    lastValidText = text
                    return
                }
                if (text !== "" && acceptableInput)
                    navigator.pageRequested(text)
                navigator.showCurrentPage()
            }
            Keys.onPressed: {
                if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return
                        || event.key === Qt.Key_Enter) {
                    event.accepted = true
                    navigator.focusReturned()
                }
            }
        }

        MouseArea {
            id: hoverArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
    }

    TextMetrics {
        id: widestNumber
        font: input.font
        text: String(navigator.pagesCount).replace(/[0-9]/g, "0")
    }

    Text {
        id: label
        objectName: "pagesCountLabel"
        x: box.width + 4
        anchors.verticalCenter: parent.verticalCenter
        text: " / " + navigator.pagesCount
        font.pixelSize: 12
        font.family: CommonConstants.platformSpecificFont
        color: "#d5d7e0"
    }
}
