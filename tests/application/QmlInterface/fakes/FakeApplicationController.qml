import QtQml 2.15

FakeRecorder {
    property string documentTitle: ""

    signal showApplicationWindow()
    signal showStartPage()
    signal errorDialogRequested(string text)
    signal showDefaultAppDialog()

    function setQmlWindow() { record("setQmlWindow", arguments) }
    function handleClosingProgram() { record("handleClosingProgram", arguments) }
    function setCurrentDocumentTitle(title) { documentTitle = title }
    function setDefaultApp() { record("setDefaultApp", arguments); return true }
    function hideDefaultAppDialog(hide) { record("hideDefaultAppDialog", arguments) }
}
