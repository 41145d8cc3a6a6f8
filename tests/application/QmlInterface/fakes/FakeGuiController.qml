import QtQml 2.15

// `destDirAnswer` answers the folder dialog; "" cancels it.
FakeRecorder {
    property string destDirAnswer: "file:///out"

    function getShortcutText(key) { return "Ctrl+T" }
    function clearRecentClicked() { record("clearRecentClicked", arguments) }
    function getConvertDestDirFromOpenDialog(dir) {
        record("getConvertDestDirFromOpenDialog", arguments)
        return destDirAnswer
    }
}
