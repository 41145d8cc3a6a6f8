.pragma library

// Every dialog of the interface is made here, so that tests can see and answer the prompts.
var observers = []

function create(url, parent, properties) {
    var component = Qt.createComponent(url)
    if (component.status !== 1 /* Component.Ready */) {
        console.warn("Cannot create dialog " + url + ": " + component.errorString())
        return null
    }
    var dialog = component.createObject(parent, properties || {})
    for (var i = 0; i < observers.length; ++i)
        observers[i](dialog)
    return dialog
}

// A message box of ErrorDialog.qml; properties as that file declares them.
function message(parent, properties) {
    return create("qrc:/components/elements/ErrorDialog.qml", parent, properties)
}

function password(parent, filePath) {
    return create("qrc:/components/elements/PasswordDialog.qml", parent, { filePath: filePath })
}

function defaultApplication(parent, yesHandler, hideHandler) {
    return create("qrc:/components/elements/SetDefaultApplicationDialog.qml", parent,
                  { yesHandler: yesHandler, hideHandler: hideHandler })
}

function fileDialog(parent, properties) {
    return create("qrc:/components/elements/FileDialogCustom.qml", parent, properties)
}
