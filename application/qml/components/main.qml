import QtQuick 2.15
import QtQuick.Window 2.15

// The least main window: it proves that the published controllers are reachable and keeps
// the window geometry and closing road of the full interface.
Window {
    id: mainWindow
    objectName: "FolvexMainWindow"

    readonly property var windowSettings: settingsController.getMainWindowSettings()

    x: windowSettings.getMainWindowXPos()
    y: windowSettings.getMainWindowYPos()
    width: windowSettings.getMainWindowWidth()
    height: windowSettings.getMainWindowHeight()
    minimumWidth: windowSettings.getMinimumWidth()
    minimumHeight: windowSettings.getMinimumHeight()
    visible: true

    onXChanged: windowSettings.setMainWindowXPos(x)
    onYChanged: windowSettings.setMainWindowYPos(y)
    onWidthChanged: windowSettings.setMainWindowWidth(width)
    onHeightChanged: windowSettings.setMainWindowHeight(height)

    onClosing: {
        close.accepted = false
        windowSettings.saveSettings(x, y, width, height, visibility === Window.Maximized)
        applicationController.handleClosingProgram()
    }

    Connections {
        target: applicationController
        function onShowApplicationWindow() {
            mainWindow.show()
            mainWindow.raise()
            mainWindow.requestActivate()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            text: qsTr("Folvex") + localizationController.localeChanged
            font.pixelSize: 24
        }
        Text {
            objectName: "languagesText"
            text: applicationController.getLanguagesList().join(", ") + " ("
                  + localizationController.currentLocale + ")"
        }
    }

    Component.onCompleted: applicationController.setQmlWindow()
}
