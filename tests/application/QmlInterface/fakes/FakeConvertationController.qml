import QtQml 2.15

FakeRecorder {
    signal showConvertationDialog()

    function convertationDialogRequested() { showConvertationDialog() }
}
