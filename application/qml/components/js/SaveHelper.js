// Save roads and the prompts before closing tabs or the program.
.import "Dialogs.js" as Dialogs
.import "SaveOptions.js" as SaveOptions
.import "ModelHelper.js" as ModelHelper

var saveOptions = SaveOptions.none()

function tr(text) {
    return qsTr(text) + localizationController.localeChanged
}

function onSaveAs(options) {
    var startFolder = modelController.isGettingStarted()
            ? modelController.getDefaultDocumentsFolder()
            : modelController.getCurrentDocumentPath()
    var path = modelController.getFilePathFromSaveDialog(startFolder)
    modelController.onSaveAs(path, options.closeTab, options.quit)
}

function onSave(options) {
    if (modelController.isGettingStarted() || ModelHelper.isTempDoc()) {
        onSaveAs(options)
        return
    }
    if (options.showSaveDocumentDialog) {
        Dialogs.message(applicationRoot, {
            errorMessage: tr(QT_TR_NOOP("Are you sure you want to save changes.")),
            iconVisible: false,
            visibleButtons: "OkCancel",
            okButtonTextGetter: function() { return tr(QT_TR_NOOP("Overwrite")) },
            // The save keeps the program busy: it starts once the box is off the screen, so that
            // keys typed meanwhile reach the window rather than the box.
            okHandler: function() {
                Qt.callLater(modelController.saveCurrentDocument, options.closeTab, options.quit)
            }
        })
        return
    }
    modelController.saveCurrentDocument(options.closeTab, options.quit)
}

function onExtractPages(selectedItems, from) {
    ModelHelper.extractPages(selectedItems, from)
}

function askBeforeClosingOne(okHandler, noHandler) {
    return Dialogs.message(applicationRoot, {
        errorMessage: tr(QT_TR_NOOP("Are you sure you want to save changes before closing.")),
        iconVisible: false,
        visibleButtons: "OkNoCancel",
        okHandler: okHandler,
        noHandler: noHandler
    })
}

function askBeforeClosingSeveral(okHandler, noHandler, cancelHandler) {
    var properties = {
        errorMessage: tr(QT_TR_NOOP("Do you want to save your changes before exit?")),
        iconVisible: false,
        visibleButtons: "OkNoCancel",
        okButtonTextGetter: function() { return tr(QT_TR_NOOP("Yes for all")) },
        noButtonTextGetter: function() { return tr(QT_TR_NOOP("No for all")) },
        okHandler: okHandler,
        noHandler: noHandler
    }
    if (cancelHandler)
        properties.cancelHandler = cancelHandler
    return Dialogs.message(applicationRoot, properties)
}

// The tab of title is current when this runs.
function onTabClose(title) {
    return askBeforeClosingOne(
        function() { onSave(saveOptions.withClosingTab()) },
        function() { mainWindow.closeTabInternal(title) })
}

// tabIds: the tabs to close. Saving goes tab by tab through the normal save road; the tabs are
// closed only when every changed one was saved.
function onTabsClose(onlyOneChanged, tabIds) {
    var saveThenClose = function() {
        mainWindow.saveChangedTabs(tabIds, function(allSaved) {
            if (allSaved)
                mainWindow.closeTabsInternalById(tabIds)
        })
    }
    var closeUnsaved = function() { mainWindow.closeTabsInternalById(tabIds) }
    if (onlyOneChanged)
        return askBeforeClosingOne(saveThenClose, closeUnsaved)
    return askBeforeClosingSeveral(saveThenClose, closeUnsaved)
}

function onAppCloseWithOneFileChange() {
    return askBeforeClosingOne(
        function() { onSave(saveOptions.withQuit()) },
        function() { applicationRoot.quitApplication() })
}

function onAppClose() {
    return askBeforeClosingSeveral(
        function() { modelController.saveAll(true) },
        function() { applicationRoot.quitApplication() },
        function() { mainWindow.switchToUnsaved() })
}
