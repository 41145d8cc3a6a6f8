import QtQml 2.15

FakeRecorder {
    id: settings

    property bool autoUpdate: true
    property bool sendStatistics: false

    property QtObject mainWindowSettings: FakeRecorder {
        function getMainWindowWidth() { return 1280 }
        function getMainWindowHeight() { return 690 }
        function getMainWindowXPos() { return -1 }
        function getMainWindowYPos() { return -1 }
        function getMinimumWidth() { return 595 }
        function getMinimumHeight() { return 585 }
        function setMainWindowWidth() {}
        function setMainWindowHeight() {}
        function setMainWindowXPos() {}
        function setMainWindowYPos() {}
        function saveSettings() { record("saveSettings", arguments) }
    }
    property QtObject foldersSettings: FakeRecorder {
        function getDocumentsFolder() { return "file:///home/user/Documents" }
        function getImagesFolder() { return "file:///home/user/Pictures" }
        function setDocumentsFolder() { record("setDocumentsFolder", arguments) }
        function setImagesFolder() { record("setImagesFolder", arguments) }
    }

    function getMainWindowSettings() { return mainWindowSettings }
    function getFoldersSettings() { return foldersSettings }
}
