import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// A list of the text side bar: 12-pixel Open Sans on white with a thin rounded border.
ComboBox {
    id: box

    width: 139
    height: 21

    style: ComboBoxStyle {
        font.family: "Open Sans"
        font.pixelSize: 12
        textColor: "black"
        dropDownButtonWidth: 20
        background: Rectangle {
            radius: 3
            border.width: 1
            border.color: "#93a1af"
            color: "white"
            Image {
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 6
                source: control.pressed ? "qrc:/res/combo-box_pressed.png"
                                        : control.hovered ? "qrc:/res/combo-box_hover.png"
                                                          : "qrc:/res/combo-box_normal.png"
            }
        }
    }
}
