import QtQml 2.15

// The document registry as the window sees it. Documents are file URLs; "changed" and
// "temporary" say which have unsaved changes or no file of their own.
FakeRegistryOperations {
    id: fake

    property var changed: ({})
    property var temporary: ({})
    property string current: ""
    property var saveDialogAnswers: []   // answers of the save dialog, in turn; "" cancels
    property bool saveSucceeds: true
    property bool gettingStarted: false
    property bool opening: false   // what isOpening answers
    property int revision: 0   // bumped on every change of the two tables, for bindings
    property var mergeChecks: ({})     // checkMergeFile answers by URL; accepted otherwise
    property var mergeFailures: []     // what mergeFiles answers
    // While set, checks, merges and saves wait for answerHeld() instead of answering at once.
    property bool holdAnswers: false
    property bool saving: false
    property var heldAnswers: []

    property Component pageModel: Component {
        FakePageModel {
            property string url
            readonly property bool hasChanges: fake.revision >= 0 && !!fake.changed[url]
            function containsTempDoc() { return !!fake.temporary[url] }
            signal setSearchResultsCount(int count)
            function isEditContentProtected() { return false }
            function isEditPagesProtected() { return false }
            function isPrintProtected() { return false }
            function applyChangesToPdf() {}
            function zoomChosen() {}
            function resetSearchResults() {}
            function searchText(page, text) { fake.record("searchText", arguments) }
            function goToNextSearchResult() {}
            function goToPreviousSearchResult() {}
        }
    }
    property var pageModels: ({})

    signal documentOpened(string filePath)
    signal mergeFileChecked(string file, var check)
    signal filesMerged(var failures)
    signal allDocumentsOpened()
    signal tabSwitchRequested(string filePath)
    signal refreshTabRequest(string newPath)
    signal documentRenamed(string oldPath, string newPath)
    signal closeTabRequest(string newPath)
    signal quitProgramRequest()
    signal signaturesWouldBreak(string filePath)
    signal documentOpenFailed(string filePath, string description)
    signal passwordRequested(string filePath)
    signal passwordRejected(string filePath)
    signal errorDialogRequested(string text)
    signal fileExistsError(string text, string filePath, int idx)
    signal appendError(string filePath)
    signal printError()
    signal createNewFileError()
    signal slideShowClosed()
    signal switchToFSP()
    signal selectChanged(int fromIndex, int pagesCount)
    signal fitToWidth()
    signal imageDialogRequestedForSigning()

    function resetDocuments() {
        reset()
        changed = {}
        temporary = {}
        current = ""
        saveDialogAnswers = []
        saveSucceeds = true
        gettingStarted = false
        opening = false
        pageModels = {}
        mergeChecks = {}
        mergeFailures = []
        holdAnswers = false
        heldAnswers = []
        saving = false
        ++revision
    }
    function setChanged(url, value) {
        changed[url] = value
        ++revision
    }
    function setTemporary(url, value) {
        temporary[url] = value
        ++revision
    }
    function open(url, isChanged, isTemporary) {
        changed[url] = !!isChanged
        temporary[url] = !!isTemporary
        ++revision
        documentOpened(url)
    }

    function getModel(url) {
        if (!(url in changed))
            return undefined
        if (!(url in pageModels))
            pageModels[url] = pageModel.createObject(fake, { url: url })
        return pageModels[url]
    }
    function isFileChanged(url) { return !!changed[url] }
    function isGettingStarted() { return gettingStarted }
    function isOpening() { return opening }
    function switchTab(url) { current = url; record("switchTab", arguments) }
    function closeModel(url) {
        delete changed[url]
        ++revision
        record("closeModel", arguments)
    }
    function tabOpenFailed(url) { delete changed[url]; record("tabOpenFailed", arguments) }
    function getCurrentDocumentPath() { return current }
    function getDefaultDocumentsFolder() { return "file:///home/user/Documents" }
    function getFilePathFromSaveDialog(dir) {
        record("getFilePathFromSaveDialog", arguments)
        return saveDialogAnswers.length > 0 ? saveDialogAnswers.shift() : ""
    }
    function finishSave(url, closeTab, quit) {
        if (!saveSucceeds)
            return
        if (closeTab)
            closeTabRequest(url)
        if (quit)
            quitProgramRequest()
    }
    // A save answers through answer(), saving meanwhile.
    function answerSave(send) {
        saving = true
        answer(function() {
            send()
            saving = false
        })
    }
    function saveCurrentDocument(closeTab, quit) {
        record("saveCurrentDocument", arguments)
        var url = current
        answerSave(function() {
            if (saveSucceeds)
                setChanged(url, false)
            finishSave(url, closeTab, quit)
        })
    }
    function onSaveAs(path, closeTab, quit) {
        record("onSaveAs", arguments)
        if (String(path) === "")
            return
        var old = current
        answerSave(function() {
            if (!saveSucceeds)
                return
            delete changed[old]
            delete temporary[old]
            changed[path] = false
            temporary[path] = false
            current = path
            ++revision
            documentRenamed(old, path)
            refreshTabRequest(path)
            finishSave(path, closeTab, quit)
        })
    }
    function saveAll(quit) { record("saveAll", arguments) }
    function save(urls) { record("save", arguments) }
    function saveBreakingSignatures() { record("saveBreakingSignatures", arguments) }
    function saveCurrentDocAsTempDoc(then) {
        record("saveCurrentDocAsTempDoc", [])
        answer(function() { then("file:///tmp/private/copy.pdf") })
    }
    function createNewDocument() { record("createNewDocument", arguments) }
    function answer(send) {
        if (holdAnswers)
            heldAnswers.push(send)
        else
            send()
    }
    // Gives the held answers in the order asked.
    function answerHeld() {
        var held = heldAnswers
        heldAnswers = []
        held.forEach(function(send) { send() })
    }
    function checkMergeFile(url) {
        var check = mergeChecks[String(url)] || { status: 0 }
        answer(function() { mergeFileChecked(url, check) })
    }
    function forgetCheckedFiles() { record("forgetCheckedFiles", arguments) }
    function mergeFiles(urls, tempDocPath, destMergePath) {
        record("mergeFiles", arguments)
        var failures = mergeFailures
        answer(function() { filesMerged(failures) })
    }
    function removeTempDoc(url) { record("removeTempDoc", arguments); return true }
    function openDocuments(map) { record("openDocuments", arguments) }
    function openDocumentWithPassword(map) { record("openDocumentWithPassword", arguments) }
    function setPreviewRenderSides() { record("setPreviewRenderSides", arguments) }
    function enterPreviewMode() { record("enterPreviewMode", arguments) }
    function removeEmptyTextObjects() {}
    function savePagesToImages() { record("savePagesToImages", arguments) }
    function rotatePages() { record("rotatePages", arguments) }
    function movePages() { record("movePages", arguments) }
    function deletePages() { record("deletePages", arguments) }
    function copyPages() { record("copyPages", arguments) }
    function pastePages() { record("pastePages", arguments) }
    function printDocument() { record("printDocument", arguments) }
    function requestAddSignature() { record("requestAddSignature", arguments) }
}
