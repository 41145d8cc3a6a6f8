import QtQml 2.15

FakeRecorder {
    function getShortcutText(key) { return "Ctrl+T" }
    function clearRecentClicked() { record("clearRecentClicked", arguments) }
}
