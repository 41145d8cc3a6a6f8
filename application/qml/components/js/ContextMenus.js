// Context menus of menus/, made on demand. Not a library: a menu is created in the context of
// the file that asks for it, so it reaches the same ids (mainWindow, mainMenu, rootLayout).

// Pops the menu up at the pointer and drops it once it has closed, so its shortcuts live only
// while it is shown.
function popup(fileName, parent, properties) {
    var url = "qrc:/components/menus/" + fileName
    var component = Qt.createComponent(url)
    if (component.status !== 1 /* Component.Ready */) {
        console.warn("Cannot create menu " + url + ": " + component.errorString())
        return null
    }
    var menu = component.createObject(parent, properties || {})
    menu.aboutToHide.connect(function() { menu.destroy() })
    menu.popup()
    return menu
}
