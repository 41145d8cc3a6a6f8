import QtQml 2.15

FakeRecorder {
    property string documentTitle: ""
    property int currentLocaleIndex: 0

    signal showApplicationWindow()
    signal showStartPage()
    signal errorDialogRequested(string text)
    signal showDefaultAppDialog()

    function setQmlWindow() { record("setQmlWindow", arguments) }
    function handleClosingProgram() { record("handleClosingProgram", arguments) }
    function setCurrentDocumentTitle(title) { documentTitle = title }
    function setDefaultApp() { record("setDefaultApp", arguments); return true }
    function hideDefaultAppDialog(hide) { record("hideDefaultAppDialog", arguments) }
    function getLanguagesList() { return ["English", "Deutsch", "Русский"] }
    function showGettingStarted() { record("showGettingStarted", arguments); return true }
    function checkForUpdates() { record("checkForUpdates", arguments) }
}
