.pragma library

// Options of a save road. Each setter returns a new options object, so a flag set for one
// call (closing a tab, quitting) never leaks into the next save of the same file.
function Options(closeTab, quit, showSaveDocumentDialog) {
    this.closeTab = closeTab
    this.quit = quit
    this.showSaveDocumentDialog = showSaveDocumentDialog
}

Options.prototype.withClosingTab = function() {
    return new Options(true, this.quit, this.showSaveDocumentDialog)
}
Options.prototype.withQuit = function() {
    return new Options(this.closeTab, true, this.showSaveDocumentDialog)
}
Options.prototype.withDialog = function() {
    return new Options(this.closeTab, this.quit, true)
}

function none() {
    return new Options(false, false, false)
}
