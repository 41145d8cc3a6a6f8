.pragma library

// Every dialog of the interface is made here, so that tests can see and answer the prompts.
var observers = []
// Dialog windows made here that are on screen.
var shown = []

function create(url, parent, properties) {
    var component = Qt.createComponent(url)
    if (component.status !== 1 /* Component.Ready */) {
        console.warn("Cannot create dialog " + url + ": " + component.errorString())
        return null
    }
    var dialog = component.createObject(parent, properties || {})
    if (dialog) {
        centreOver(dialog, parent)
        returnFocusOnHide(dialog, parent)
    }
    for (var i = 0; i < observers.length; ++i)
        observers[i](dialog)
    return dialog
}

// Top-level dialog windows open over the middle of the window that asked, also where no window
// manager places them.
function centreOver(dialog, parent) {
    var bothWindows = parent && parent.transientParent !== undefined
            && dialog.transientParent !== undefined
    if (!bothWindows)
        return
    dialog.x = parent.x + Math.max(0, (parent.width - dialog.width) / 2)
    dialog.y = parent.y + Math.max(0, (parent.height - dialog.height) / 2)
}

// Without a window manager nobody gives the focus back when a dialog window or a file dialog
// goes away; keys and window shortcuts (Save, Print) then stay dead. So the window that asked
// takes it back, unless another dialog has come up meanwhile. It asks at once, so that keys
// typed while the program is still busy after the answer reach the window, and once more when
// the dialog is gone: told of the change, the dialog is still on screen and, when modal, still
// blocks the window, and a window manager hands that first activation on to the dialog.
function returnFocusOnHide(dialog, parent) {
    if (!dialog.visibilityChanged || !parent || !parent.requestActivate)
        return
    shown.push(dialog)
    dialog.visibilityChanged.connect(function() {
        if (dialog.visible)
            return
        shown = shown.filter(function(other) { return other && other !== dialog && other.visible })
        if (shown.length === 0) {
            activateIfNoDialog(parent)
            Qt.callLater(activateIfNoDialog, parent)
        }
    })
}

function activateIfNoDialog(window) {
    shown = shown.filter(function(other) { return other && other.visible })
    if (shown.length === 0 && window && window.visible)
        window.requestActivate()
}

// A message box of ErrorDialog.qml; properties as that file declares them.
function message(parent, properties) {
    return create("qrc:/components/elements/ErrorDialog.qml", parent, properties)
}

// wrongPassword: the password typed before did not open the document.
function password(parent, filePath, wrongPassword) {
    return create("qrc:/components/elements/PasswordDialog.qml", parent,
                  { filePath: filePath, wrongPassword: !!wrongPassword })
}

function defaultApplication(parent, yesHandler, hideHandler) {
    return create("qrc:/components/elements/SetDefaultApplicationDialog.qml", parent,
                  { yesHandler: yesHandler, hideHandler: hideHandler })
}

function fileDialog(parent, properties) {
    return create("qrc:/components/elements/FileDialogCustom.qml", parent, properties)
}
