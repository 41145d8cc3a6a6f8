import QtQml 2.15

// Records every call made on it as "name(arg, ...)"; unknown calls are caught by the proxy
// functions the tests need.
QtObject {
    property var calls: []

    function record(name, args) {
        var parts = []
        for (var i = 0; i < args.length; ++i)
            parts.push(JSON.stringify(args[i]))
        calls.push(name + "(" + parts.join(",") + ")")
    }
    function reset() { calls = [] }
    function callsNamed(name) {
        return calls.filter(function(c) { return c.indexOf(name + "(") === 0 })
    }

    function trackMenuClicked() { record("trackMenuClicked", arguments) }
    function trackCreateNewFile() { record("trackCreateNewFile", arguments) }
    function trackNewTabOpened() { record("trackNewTabOpened", arguments) }
    function trackPageAction() { record("trackPageAction", arguments) }
    function trackCopyText() { record("trackCopyText", arguments) }
    function trackCopyImage() { record("trackCopyImage", arguments) }
    function trackAddImage() { record("trackAddImage", arguments) }
    function trackShowSearch() { record("trackShowSearch", arguments) }
    function trackSearchRequest() { record("trackSearchRequest", arguments) }
    function trackOpenMergeWindow() { record("trackOpenMergeWindow", arguments) }
    function trackFitTo() { record("trackFitTo", arguments) }
    function trackOpenProtectedFileNotification() { record("trackOpenProtectedFileNotification", arguments) }
    function trackOpenConvertWindow() { record("trackOpenConvertWindow", arguments) }
    function trackSaveClicked() { record("trackSaveClicked", arguments) }
    function trackTurnPage() { record("trackTurnPage", arguments) }
    function trackChangePage() { record("trackChangePage", arguments) }
    function trackFullscreenOpened() { record("trackFullscreenOpened", arguments) }
    function trackMergeDocs() { record("trackMergeDocs", arguments) }
    function setAddingMethod() { record("setAddingMethod", arguments) }
    function setFromFormat() { record("setFromFormat", arguments) }
    function setToFormat() { record("setToFormat", arguments) }
    function setMergeFilesChecked() { record("setMergeFilesChecked", arguments) }
    function trackCloseConvertWindow() { record("trackCloseConvertWindow", arguments) }
    function logDebug() { record("logDebug", arguments) }
    function logWarning() { record("logWarning", arguments) }
    function logError() { record("logError", arguments) }
}
