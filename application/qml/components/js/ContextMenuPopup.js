// Creates a context menu of the menus folder by file name and pops it up at the pointer; the
// menu lives until it has closed.
.pragma library

function popup(fileName, parent, properties) {
    var component = Qt.createComponent("qrc:/components/menus/" + fileName)
    if (component.status !== 1 /* Component.Ready */) {
        console.warn("Context menu " + fileName + " cannot be created: " + component.errorString())
        return null
    }
    var menu = component.createObject(parent, properties || {})
    if (!menu)
        return null
    if (menu.aboutToHide)
        menu.aboutToHide.connect(function() { Qt.callLater(function() { menu.destroy() }) })
    menu.popup()
    return menu
}
