// Page actions of the active document, with their usage reports.
.import "Dialogs.js" as Dialogs
.import "PageActionRules.js" as PageActionRules

function activeView() {
    return mainWindow.activeContentView()
}

function report(action, source) {
    statisticsController.trackPageAction(action, source)
}

function tr(text) {
    return qsTr(text) + localizationController.localeChanged
}

function hasDoc() {
    return mainWindow.currentModel !== undefined && mainWindow.currentModel !== null
}

function isTempDoc() {
    return hasDoc() && mainWindow.currentModel.containsTempDoc()
}

function isGettingStarted() {
    return modelController.isGettingStarted()
}

function isMovePagesPossible(index, pages) {
    return PageActionRules.isMovePagesPossible(index, pages)
}

function makeCurrentAndSelect(first, last) {
    var thumbnails = activeView().thumbnailList
    if (!thumbnails)
        return
    var selection = []
    for (var i = first; i <= last; ++i)
        selection.push(i)
    thumbnails.currentIndex = first
    thumbnails.selectedItems = selection
}

function rotatePagesLeft(pages, source) {
    modelController.rotatePages(pages, false)
    report("ROTATE", source)
}

function rotatePagesRight(pages, source) {
    modelController.rotatePages(pages, true)
    report("ROTATE", source)
}

function rotatePages180(pages, source) {
    modelController.reversePages(pages)
    report("ROTATE", source)
}

function copyPages(pages, source) {
    modelController.copyPages(pages)
    if (typeof mainMenu !== "undefined")
        mainMenu.isClipboardEmpty = false
    report("COPY", source)
}

function pastePages(index, source) {
    modelController.pastePages(index)
    report("PASTE", source)
}

function deletePages(source) {
    var thumbnails = activeView().thumbnailList
    var pageCount = thumbnails.count
    var selection = PageActionRules.sortedPages(thumbnails.selectedItems)
    if (pageCount === 0) {
        guiLogsController.logError("Logic error, function deletePages: document is empty")
        return
    }
    if (selection.length === pageCount) {
        Dialogs.message(applicationRoot, {
            errorMessage: tr(QT_TR_NOOP("Deleting all pages in a document is not allowed.")),
            visibleButtons: "Ok"
        })
        return
    }
    var question = selection.length > 1 ? tr(QT_TR_NOOP("Are you sure you want to delete these pages?"))
                                        : tr(QT_TR_NOOP("Are you sure you want to delete this page?"))
    Dialogs.message(applicationRoot, {
        errorMessage: question,
        iconVisible: false,
        visibleButtons: "OkCancel",
        okHandler: function() {
            modelController.deletePages(selection)
            report("DELETE", source)
            var page = PageActionRules.pageAfterDelete(selection, thumbnails.count)
            thumbnails.currentIndex = page
            thumbnails.selectedItems = []
        }
    })
}

function saveDialog(presetName, onAccepted) {
    var dialog = Dialogs.fileDialog(applicationRoot, { modality: Qt.WindowModal })
    dialog.setModeSaveFile()
    dialog[presetName]()
    dialog.onAcceptedHandler = onAccepted
    dialog.open()
}

function extractPages(pages, source) {
    saveDialog("setPdfDocumentsSettings", function(url) {
        settingsController.getFoldersSettings().setDocumentsFolder(url)
        modelController.savePages(pages, url)
        report("EXTRACT", source)
    })
}

function savePagesToImages(pages, source) {
    saveDialog("setSaveAsImageFilesSettings", function(url) {
        settingsController.getFoldersSettings().setImagesFolder(url)
        modelController.savePagesToImages(pages, url)
        report("SAVE_AS_IMAGE", source)
        statisticsController.trackPageAction("CONVERT_TO", source, fileUtils.fileExtension(url))
    })
}

function addBlankPage(source) {
    var thumbnails = activeView().thumbnailList
    var index = PageActionRules.blankPageIndex(thumbnails.count, thumbnails.selectedItems)
    modelController.addBlankPage(index)
    report("BLANK_PAGE", source)
    makeCurrentAndSelect(index, index)
}

function appendFile(source) {
    var dialog = Dialogs.fileDialog(applicationRoot, { modality: Qt.WindowModal })
    dialog.setModeOpenFiles()
    dialog.setAllSupportedFormatsSettings()
    // The pages are selected once they are in (the model's pagesInserted).
    dialog.onAcceptedHandler = function(urls) {
        modelController.appendFiles({ urls: urls, method: "APPEND" })
        report("APPEND_FILE", source)
    }
    dialog.open()
}

function movePages(index, pages, source) {
    if (!isMovePagesPossible(index, pages))
        return
    modelController.movePages(pages, index)
    report("SHUFFLE", source)
}
