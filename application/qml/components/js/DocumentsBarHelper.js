// Open dialogs of the window: open, browse, browse for editing, merge and plain file lists.
.import "Dialogs.js" as Dialogs
.import "StringUtils.js" as StringUtils

function rememberFolder(urls) {
    if (urls.length > 0)
        settingsController.getFoldersSettings().setDocumentsFolder(urls[0])
}

// parent: the window the dialog belongs to, the main window when not given.
function showOpenDialog(onAccepted, parent) {
    var dialog = Dialogs.fileDialog(parent || applicationRoot, {
        title: qsTr("Open File") + localizationController.localeChanged
    })
    dialog.setModeOpenFiles()
    dialog.setAllSupportedFormatsSettings()
    dialog.onAcceptedHandler = function(urls) {
        var local = StringUtils.localFileUrls(urls)
        if (local.length > 0)
            onAccepted(local)
    }
    dialog.open()
    return dialog
}

function openWithMethod(urls, method, countSeparator) {
    rememberFolder(urls)
    guiLogsController.logDebug("Attempt to open " + urls.length + countSeparator + method)
    modelController.openDocuments({ urls: urls, method: method })
}

function showDocumentOpenDialog() {
    return showOpenDialog(function(urls) { openWithMethod(urls, "MENU", "files from: ") })
}

function showDocumentBrowseDialog() {
    return showOpenDialog(function(urls) { openWithMethod(urls, "BROWSE", " file(s) from: ") })
}

function showDocumentBrowseWithEditDialog() {
    return showOpenDialog(function(urls) {
        mainWindow.firstEnableEditTab = mainWindow.currentIndex
        openWithMethod(urls, "BROWSE_WITH_EDIT", " file(s) from: ")
    })
}

function showAddMergeFileDialog(mergeWindow) {
    return showOpenDialog(function(urls) {
        rememberFolder(urls)
        mergeWindow.addFiles(urls)
        mergeWindow.showFileList()
    }, mergeWindow)
}

function showAddFileDialog(dialog, callback) {
    dialog.onAcceptedHandler = function(urls) {
        var list = typeof urls === "string" ? [urls] : urls
        var local = StringUtils.localFileUrls(list)
        if (local.length === 0)
            return
        rememberFolder(local)
        callback(local)
    }
    dialog.open()
    return dialog
}
