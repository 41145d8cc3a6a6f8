import QtQml 2.15

// The conversion controller: file checks answer from `checkResults` (URL to 0, 2 or 3;
// 0 when absent), at once or, while `holdChecks` is set, at answerHeld(); the job is in
// progress while `inProgress` says so.
FakeRecorder {
    property var checkResults: ({})
    property bool inProgress: false
    property bool holdChecks: false
    property var heldChecks: []

    signal fileChecked(string filePath, int result)
    signal showConvertationDialog()
    signal convertServiceUnavailable()
    signal convertationStarted(string file)
    signal fileUploadProgress(string file, double percent)
    signal fileConvertationProgress(string file, double percent)
    signal fileDownloadProgress(string file, double percent)
    signal convertationFinished(string originalFile, string resultFile)
    signal imageConvertationFinished(string originalFile, var resultFiles)
    signal mergeFinished(string resultFile)
    signal invalidExtention()
    signal unsupportedFormat()
    signal failed(string file)
    signal fileInvalidOrEncrypted(string file)
    signal failedToMergeFiles(var files)

    function resetJob() {
        reset()
        checkResults = {}
        inProgress = false
        holdChecks = false
        heldChecks = []
    }
    function convertationDialogRequested() { showConvertationDialog() }
    function checkFile(url) {
        record("checkFile", arguments)
        var result = checkResults[String(url)]
        heldChecks.push({ url: url, result: result === undefined ? 0 : result })
        if (!holdChecks)
            answerHeld()
    }
    function answerHeld() {
        var held = heldChecks
        heldChecks = []
        held.forEach(function(check) { fileChecked(check.url, check.result) })
    }
    function convertationInProgress() { return inProgress }
    function convertFiles(files, target, folder, merge) {
        record("convertFiles", arguments)
        inProgress = true
    }
    function cancelConvertation() { record("cancelConvertation", arguments) }
    function clear() { record("clear", arguments) }
}
