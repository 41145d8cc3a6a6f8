import QtQml 2.15

QtObject {
    function getShortcutText(key) { return "Ctrl+T" }
}
