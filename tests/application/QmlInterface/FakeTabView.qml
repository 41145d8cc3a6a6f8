import QtQml 2.15

// The tab view's operations that the start page calls, recorded.
QtObject {
    property var calls: []
    property int currentIndex: 0
    property int firstEnableEditTab: -1

    function reset() {
        calls = []
        currentIndex = 0
        firstEnableEditTab = -1
    }
    function createNewFile(from) { calls.push("createNewFile(" + JSON.stringify(from) + ")") }
    function openMergeWindow() { calls.push("openMergeWindow()") }
    function requestConvertWindow(from) {
        calls.push("requestConvertWindow(" + JSON.stringify(from) + ")")
    }
}
