import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs
import "qrc:/components/js/ModelHelper.js" as ModelHelper

// The menu bar in the window against the fake registry, and the context menus with fakes.
TestCase {
    id: test
    name: "Menus"

    property var window: null
    property var tabs: null
    property var dialogs: []
    // The ids through which menus made here reach the window.
    readonly property var mainWindow: tabs
    readonly property var applicationRoot: window
    readonly property var mainMenu: window ? window.menuBar : null

    function doc(name) { return "file:///docs/" + name + ".pdf" }

    function init() {
        modelController.resetDocuments()
        modelController.clipboardEmpty = true
        copiedTexts = 0
        statisticsController.reset()
        menuController.reset()
        applicationController.reset()
        customizationManager.disabled = []
        customizationManager.hidden = []
        recentFilesModel.setFiles([])
        dialogs = []
        Dialogs.observers = [function(d) { test.dialogs.push(d) }]
        var component = Qt.createComponent("qrc:/components/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        tabs = findChild(window.contentItem, "mainWindow")
        verify(mainMenu)
    }
    function cleanup() {
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i] && dialogs[i].visible)
                dialogs[i].destroy()
        }
        Dialogs.observers = []
        window.destroy()
        wait(0)
    }

    // A menu, menu item or separator of the menu bar by object name.
    function entry(objectName) {
        var pending = []
        for (var i = 0; i < mainMenu.menus.length; ++i)
            pending.push(mainMenu.menus[i])
        while (pending.length > 0) {
            var next = pending.shift()
            if (next.objectName === objectName)
                return next
            if (next.items)
                pending = pending.concat(Array.prototype.slice.call(next.items))
        }
        fail("no menu entry " + objectName)
    }
    function activeView() { return tabs.activeContentView() }
    // A tab's document view is made between frames; the menus act on it once it is shown.
    function waitForView() { tryVerify(function() { return activeView() !== null }) }

    // The page model the menus see for the current document: changed, temporary, and the
    // permission query that answers "protected".
    function pageModel(options) {
        var answers = function(query) { return function() { return options.protection === query } }
        return {
            hasChanges: !!options.changed,
            formEventsPending: !!options.typing,
            containsTempDoc: function() { return !!options.temporary },
            isEditContentProtected: answers("isEditContentProtected"),
            isEditPagesProtected: answers("isEditPagesProtected"),
            isExtractingPagesProtected: answers("isExtractingPagesProtected"),
            isPrintProtected: answers("isPrintProtected"),
            isCopyTextAndGraphicsProtected: answers("isCopyTextAndGraphicsProtected"),
            copySelectedTextToClipboard: function() { test.copiedTexts += 1 }
        }
    }
    property int copiedTexts: 0

    // Document states the rules tell apart; any other state names a protection.
    function enterState(state) {
        if (state === "start page")
            return
        modelController.open(doc("a"))
        waitForView()
        var options = { changed: state === "changed", temporary: state === "temporary",
                        typing: state === "typing" }
        if (state === "FSP")
            mainMenu.goFullscreenPreview()
        else if (["changed", "temporary", "unchanged", "typing"].indexOf(state) < 0)
            options = { changed: true, protection: state }
        tabs.currentModel = pageModel(options)
    }

    // Expected: "on" enabled and shown, "off" shown but disabled, "hidden".
    function showing(objectName) {
        var e = entry(objectName)
        if (!e.visible)
            return "hidden"
        return e.enabled ? "on" : "off"
    }

    function test_menuBarRules_data() {
        return [
            { tag: "start page", state: "start page", expect: {
                editMenu: "off", manageMenu: "off", saveMenuItem: "off", saveAsMenuItem: "off",
                saveAndSaveAsMenuItem: "hidden", printMenuItem: "off", withPreviewMenuItem: "off",
                withoutPreviewMenuItem: "off", thumbnailsMenuItem: "off", actualSizeMenuItem: "off",
                fitToWidthMenuItem: "off", fitToHeightMenuItem: "off", fullScreenMenuItem: "off",
                zoomInMenuItem: "off", zoomOutMenuItem: "off", openFileMenuItem: "on" } },
            { tag: "unchanged document", state: "unchanged", expect: {
                editMenu: "on", manageMenu: "on", saveMenuItem: "off", saveAsMenuItem: "on",
                saveAndSaveAsMenuItem: "hidden", printMenuItem: "on", editTextMenuItem: "on",
                thumbnailsMenuItem: "on", zoomInMenuItem: "on", fullScreenMenuItem: "on" } },
            { tag: "changed document", state: "changed", expect: {
                saveMenuItem: "on", saveAsMenuItem: "hidden", saveAndSaveAsMenuItem: "on" } },
            { tag: "temporary document", state: "temporary", expect: {
                saveMenuItem: "on", saveAsMenuItem: "on", saveAndSaveAsMenuItem: "hidden" } },
            { tag: "edit-protected", state: "isEditContentProtected", expect: {
                saveMenuItem: "off", saveAsMenuItem: "off", saveAndSaveAsMenuItem: "hidden",
                editTextMenuItem: "off", addTextMenuItem: "off", addImageMenuItem: "off",
                addSignatureMenuItem: "off", openSearchMenuItem: "on", manageMenu: "on", printMenuItem: "on" } },
            { tag: "print-protected", state: "isPrintProtected", expect: {
                printMenuItem: "off", saveMenuItem: "on" } },
            { tag: "pages edit-protected", state: "isEditPagesProtected", expect: {
                manageMenu: "off", thumbnailsMenuItem: "off", withPreviewMenuItem: "on", editMenu: "on" } },
            { tag: "FSP", state: "FSP", expect: {
                editMenu: "off", manageMenu: "on", thumbnailsMenuItem: "on", withPreviewMenuItem: "on",
                actualSizeMenuItem: "off", fitToWidthMenuItem: "off", fullScreenMenuItem: "off",
                zoomInMenuItem: "off", zoomOutMenuItem: "off" } },
        ]
    }
    function test_menuBarRules(data) {
        enterState(data.state)
        for (var name in data.expect)
            compare(showing(name), data.expect[name], name)
    }

    function test_pageRulesFollowTheSelectionAndTheClipboard_data() {
        return [
            { tag: "nothing selected", any: false, all: false, expect: {
                copyMenuItem: "off", deleteMenuItem: "off", rotateLeftMenuItem: "off",
                extractMenuItem: "off", pasteMenuItem: "off" } },
            { tag: "some selected", any: true, all: false, expect: {
                copyMenuItem: "on", deleteMenuItem: "on", rotate180MenuItem: "on",
                saveAsImageMenuItem: "on", pasteMenuItem: "off" } },
            { tag: "all selected", any: true, all: true, expect: { copyMenuItem: "on", deleteMenuItem: "off" } },
            { tag: "extract-protected", any: true, all: false, protection: "isExtractingPagesProtected",
              expect: { extractMenuItem: "off", saveAsImageMenuItem: "off", copyMenuItem: "on" } },
        ]
    }
    function test_pageRulesFollowTheSelectionAndTheClipboard(data) {
        enterState(data.protection || "unchanged")
        mainMenu.isAnyPageSelected = data.any
        mainMenu.areAllPagesSelected = data.all
        for (var name in data.expect)
            compare(showing(name), data.expect[name], name)
    }

    function test_pasteStaysOnAfterTheFirstPageCopy() {
        enterState("unchanged")
        compare(showing("pasteMenuItem"), "off")
        var menu = createMenu("PageContextMenu.qml", { panel: fakePanel([0], 3, false) })
        menu.items[0].trigger()
        menu.destroy()
        compare(modelController.callsNamed("copyPages"), ["copyPages([0])"])
        compare(showing("pasteMenuItem"), "on")
        tabs.closeCurrentTab()
        enterState("unchanged")
        compare(showing("pasteMenuItem"), "on")
    }

    function test_pageItemsEmitTheirSignals_data() {
        return [
            { tag: "copy", item: "copyMenuItem", signal: "copyPage" },
            { tag: "paste", item: "pasteMenuItem", signal: "pastePage" },
            { tag: "delete", item: "deleteMenuItem", signal: "deletePages" },
            { tag: "rotate left", item: "rotateLeftMenuItem", signal: "rotateLeft" },
            { tag: "rotate right", item: "rotateRightMenuItem", signal: "rotateRight" },
            { tag: "rotate 180", item: "rotate180MenuItem", signal: "rotate180" },
            { tag: "extract", item: "extractMenuItem", signal: "extractPage" },
            { tag: "save as image", item: "saveAsImageMenuItem", signal: "savePageAsImage" },
        ]
    }
    function test_pageItemsEmitTheirSignals(data) {
        enterState("unchanged")
        mainMenu.isAnyPageSelected = true
        mainMenu.areAllPagesSelected = false
        mainMenu.isClipboardEmpty = false
        pageSignals.signalName = data.signal
        pageSignals.clear()
        entry(data.item).trigger()
        compare(pageSignals.count, 1)
    }
    SignalSpy {
        id: pageSignals
        target: test.mainMenu
    }

    function test_menuOpeningIsReported_data() {
        return [
            { tag: "file on start page", state: "start page", menu: "fileMenu", report: "\"FILE\",\"START_PAGE\"" },
            { tag: "view on a document", state: "unchanged", menu: "viewMenu", report: "\"VIEW\",\"CONTENT\"" },
            { tag: "edit in FSP", state: "FSP", menu: "editMenu", report: "\"EditFromEditMenu\",\"FSP\"" },
            { tag: "pages", state: "unchanged", menu: "manageMenu", report: "\"PAGES\",\"CONTENT\"" },
            { tag: "settings", state: "unchanged", menu: "settingsMenu", report: "\"SETTINGS\",\"CONTENT\"" },
            { tag: "help", state: "start page", menu: "helpMenu", report: "\"HELP\",\"START_PAGE\"" },
        ]
    }
    function test_menuOpeningIsReported(data) {
        enterState(data.state)
        entry(data.menu).aboutToShow()
        compare(statisticsController.callsNamed("trackMenuClicked"), ["trackMenuClicked(" + data.report + ")"])
    }

    // Each key runs exactly one action: never two enabled bindings of the same key.
    function test_eachSaveKeyRunsOneAction_data() {
        return [
            { tag: "unchanged", state: "unchanged", disabled: [], save: "", saveAs: "saveAsAction" },
            { tag: "changed", state: "changed", disabled: [], save: "saveAction", saveAs: "saveAndSaveAsAction" },
            { tag: "changed, Save switched off", state: "changed", disabled: ["saveAction"],
              save: "saveAndSaveAsShortcut", saveAs: "saveAndSaveAsAction" },
            { tag: "temporary", state: "temporary", disabled: [], save: "saveAction", saveAs: "saveAsAction" },
            // The key's change is marked once the engine has run it; Save writes it already.
            { tag: "form key on its way", state: "typing", disabled: [], save: "saveAction",
              saveAs: "saveAsAction" },
            { tag: "start page", state: "start page", disabled: [], save: "", saveAs: "" },
        ]
    }
    function test_eachSaveKeyRunsOneAction(data) {
        customizationManager.disabled = data.disabled
        enterState(data.state)
        var enabledOf = function(names) {
            return names.filter(function(n) { return mainMenu[n].enabled }).join(",")
        }
        compare(enabledOf(["saveAction", "saveAndSaveAsShortcut"]), data.save)
        compare(enabledOf(["saveAsAction", "saveAndSaveAsAction"]), data.saveAs)
    }

    function test_keyboardAndMenuTriggersReportTheirSource() {
        enterState("changed")
        mainMenu.saveAction.trigger(entry("saveMenuItem"))
        mainMenu.saveAction.trigger()
        mainMenu.saveAndSaveAsShortcut.activated()
        entry("printMenuItem").trigger()
        mainMenu.printAction.trigger()
        compare(statisticsController.callsNamed("trackSaveClicked"),
                ["trackSaveClicked(\"MENU_SAVE\")", "trackSaveClicked(\"HOTKEY_SAVE\")",
                 "trackSaveClicked(\"HOTKEY_SAVE_AS\")"])
        compare(modelController.callsNamed("printDocument"),
                ["printDocument(\"MENU\")", "printDocument(\"HOTKEY\")"])
        // Saving from the menu asks before overwriting.
        compare(dialogs[0].errorMessage, "Are you sure you want to save changes.")
    }

    function test_viewItemsDriveTheActiveViewAndShowItsState() {
        enterState("unchanged")
        var view = activeView()
        entry("withoutPreviewMenuItem").trigger()
        compare(view.previewState, 1)
        verify(entry("withoutPreviewMenuItem").checked)
        verify(!entry("withPreviewMenuItem").checked)
        // Choosing the state already shown keeps its mark.
        entry("withoutPreviewMenuItem").trigger()
        verify(entry("withoutPreviewMenuItem").checked)
        entry("fitToWidthMenuItem").trigger()
        compare(view.zoomMode, 1)
        verify(entry("fitToWidthMenuItem").checked)
        verify(!entry("actualSizeMenuItem").checked)
        compare(statisticsController.callsNamed("trackFitTo"), ["trackFitTo(\"MENU\",\"WIDTH\")"])
    }

    function test_switchingTabsShowsThatTabsState() {
        enterState("unchanged")
        mainMenu.goFullscreenPreview()
        verify(mainMenu.isFsp)
        tabs.loadStartPage()
        verify(mainMenu.isStartPageOpened)
        verify(!mainMenu.isFsp)
        tabs.currentIndex = 0
        verify(!mainMenu.isStartPageOpened)
        waitForView()
        verify(mainMenu.isFsp)
    }

    function test_fileMenuActions() {
        entry("newTabMenuItem").trigger()
        compare(tabs.count, 2)
        entry("newFileMenuItem").trigger()
        compare(modelController.callsNamed("createNewDocument").length, 1)
        compare(statisticsController.callsNamed("trackCreateNewFile"), ["trackCreateNewFile(\"MENU\")"])
        verify(!mainMenu.fullScreenShortcut.enabled && !mainMenu.zoomInShortcut.enabled,
               "no zoom or full screen keys on a start page")
    }

    function test_editMenuShowsTheActiveTabsModes() {
        enterState("unchanged")
        var tab = tabs.contentAt(tabs.currentIndex)
        tab.isEdit = true
        entry("editMenu").aboutToShow()
        verify(entry("editTextMenuItem").checked)
        verify(!entry("addTextMenuItem").checked)
        tab.isEdit = false
        entry("editMenu").aboutToShow()
        verify(!entry("editTextMenuItem").checked)
    }

    // The edit bar is made only when first needed: its commands from the menu still reach a
    // document opened for reading.
    function test_addTextFromTheMenuOutsideEditMode() {
        enterState("unchanged")
        var tab = tabs.contentAt(tabs.currentIndex)
        verify(!activeView().subToolbar)
        entry("addTextMenuItem").trigger()
        verify(tab.isAddTextModeEnabled)
        verify(tab.isEdit)
        verify(activeView().subToolbar.visible)
    }

    // The full-screen thumbnails' side bar is made when they first show, for their panel.
    function test_fullScreenThumbnailsBringTheirSideBar() {
        enterState("unchanged")
        verify(!findChild(window.contentItem, "fspSideBar"))
        mainMenu.goFullscreenPreview()
        var bar = findChild(window.contentItem, "fspSideBar")
        verify(bar && bar.visible)
        compare(bar.panel, activeView().thumbnailList)
        compare(bar.parent.width, bar.width)
    }

    function test_exitClosesTheWindowThroughItsCloseRoad() {
        entry("exitMenuItem").trigger()
        compare(applicationController.callsNamed("handleClosingProgram").length, 1)
    }

    function test_recentFiles() {
        compare(showing("recentFilesMenu"), "off")
        recentFilesModel.setFiles(["file:///docs/r1.pdf", "file:///docs/r2.pdf"])
        var menu = entry("recentFilesMenu")
        compare(showing("recentFilesMenu"), "on")
        compare(menu.items.length, 3)
        compare(menu.items[1].text, "r2.pdf")
        verify(!menu.items[2].visible, "rows without a name are hidden")
        menu.items[1].trigger()
        compare(modelController.callsNamed("openDocument"),
                ["openDocument({\"url\":\"file:///docs/r2.pdf\",\"method\":\"RECENT\"})"])
    }

    function test_settingsAndHelpItems() {
        entry("useStatisticsMenuItem").trigger()
        verify(settingsController.sendStatistics)
        verify(entry("useStatisticsMenuItem").checked)
        verify(!entry("doNotCheckForUpdatesWinMenuItem").checked)
        entry("doNotCheckForUpdatesWinMenuItem").trigger()
        verify(!settingsController.autoUpdate)
        verify(entry("doNotCheckForUpdatesWinMenuItem").checked)
        settingsController.autoUpdate = true
        settingsController.sendStatistics = false

        var languages = entry("languageWinMenu").items
        compare(languages.length, 3)
        verify(languages[0].checked)
        languages[2].trigger()
        compare(applicationController.currentLocaleIndex, 2)
        verify(languages[2].checked && !languages[0].checked)
        applicationController.currentLocaleIndex = 0

        entry("aboutWinMenuItem").trigger()
        entry("shortcutWindow").trigger()
        compare(menuController.calls, ["showAboutDialog()", "onShortcutWindowRequest()"])
    }

    function test_menuTitlesAreEnglish() {
        var titles = []
        for (var i = 0; i < mainMenu.menus.length; ++i)
            titles.push(mainMenu.menus[i].title)
        compare(titles, ["File", "Edit", "Manage pages", "View", "Setting", "Help"])
    }

    function test_customizationHidesAndDisables() {
        customizationManager.hidden = ["settingsMenu", "contactSupportMenuItem", "newFileMenuItem"]
        customizationManager.disabled = ["userManualMenuItem"]
        compare(showing("settingsMenu"), "hidden")
        compare(showing("contactSupportMenuItem"), "hidden")
        compare(showing("newFileMenuItem"), "hidden")
        compare(showing("userManualMenuItem"), "off")
    }

    // ---- Context menus ----------------------------------------------------------------------
    function createMenu(fileName, properties) {
        var component = Qt.createComponent("qrc:/components/menus/" + fileName)
        compare(component.status, Component.Ready, component.errorString())
        return component.createObject(test, properties)
    }
    function itemsByText(menu) {
        var map = {}
        for (var i = 0; i < menu.items.length; ++i) {
            var item = menu.items[i]
            if (item.text)
                map[item.text] = !item.visible ? "hidden" : item.enabled ? "on" : "off"
        }
        return map
    }
    // The thumbnail panel runs the menu's page actions; this one copies as the real one does.
    function fakePanel(selected, count, isFsp) {
        var model = tabs.currentModel
        return { selectedItems: selected, count: count, isFsp: isFsp, pageModel: model,
                 canActOnSelection: selected.length > 0 && !model.isExtractingPagesProtected(),
                 copyPages: function(source) { ModelHelper.copyPages(selected, source) } }
    }

    function test_thumbnailMenu_data() {
        return [
            { tag: "one of three", selected: [1], active: true, expect: {
                "Copy": "on", "Paste": "off", "Delete page": "on", "Rotate Clockwise": "on", "Extract": "on" } },
            { tag: "all pages", selected: [0, 1, 2], active: true, expect: { "Delete page": "hidden", "Copy": "on" } },
            { tag: "inactive tab", selected: [1], active: false, expect: {
                "Copy": "off", "Delete page": "off", "Anticlockwise Rotation": "on" } },
            { tag: "extract-protected", selected: [1], active: true, protection: "isExtractingPagesProtected",
              expect: { "Copy": "off", "180 Degree Rotation": "off", "Save page as image...": "off" } },
            { tag: "after a page copy", selected: [1], active: true, copied: true, expect: { "Paste": "on" } },
        ]
    }
    function test_thumbnailMenu(data) {
        enterState(data.protection || "unchanged")
        mainMenu.isClipboardEmpty = !data.copied
        var menu = createMenu("PageContextMenu.qml",
                              { panel: fakePanel(data.selected, 3, false), isActiveTab: data.active })
        var shown = itemsByText(menu)
        for (var text in data.expect)
            compare(shown[text], data.expect[text], text)
        menu.destroy()
    }

    function test_thumbnailMenuReportsItsPlace() {
        enterState("unchanged")
        var menu = createMenu("PageContextMenu.qml", { panel: fakePanel([0, 2], 3, true) })
        menu.items[0].trigger()
        compare(modelController.callsNamed("copyPages"), ["copyPages([0,2])"])
        compare(statisticsController.callsNamed("trackPageAction"), ["trackPageAction(\"COPY\",\"CONTEXT_FSP\")"])
        verify(!mainMenu.isClipboardEmpty)
        menu.destroy()
    }

    function test_pageViewMenu() {
        enterState("unchanged")
        var pasted = []
        var view = { pasteObjectFromClipboard: function(byKey) { pasted.push(byKey) } }
        var menu = createMenu("PageViewContextMenu.qml", { currentPageIndex: 2, view: view })
        compare(itemsByText(menu)["Paste"], "hidden")
        menu.destroy()

        modelController.clipboardEmpty = false
        menu = createMenu("PageViewContextMenu.qml", { currentPageIndex: 2, view: view })
        var items = itemsByText(menu)
        compare(items["Paste"], "on")
        for (var i = 0; i < menu.items.length; ++i) {
            if (menu.items[i].text)
                menu.items[i].trigger()
        }
        compare(pasted, [false])
        compare(modelController.callsNamed("rotatePages"), ["rotatePages([2],false)", "rotatePages([2],true)"])
        compare(modelController.callsNamed("reversePages"), ["reversePages([2])"])
        compare(statisticsController.callsNamed("trackFullscreenOpened"),
                ["trackFullscreenOpened(\"CONTEXT_MENU\")"])
        compare(modelController.callsNamed("enterPreviewMode").length, 1)
        menu.destroy()
    }

    function test_textMenuCopiesUnlessForbidden_data() {
        return [
            { tag: "allowed", state: "unchanged", copy: "on" },
            { tag: "copy-protected", state: "isCopyTextAndGraphicsProtected", copy: "off" },
        ]
    }
    function test_textMenuCopiesUnlessForbidden(data) {
        enterState(data.state)
        var menu = createMenu("TextContextMenu.qml", { pageModel: tabs.currentModel })
        compare(itemsByText(menu)["Copy"], data.copy)
        menu.items[0].trigger()
        if (data.copy === "on") {
            compare(copiedTexts, 1)
            compare(statisticsController.callsNamed("trackCopyText"), ["trackCopyText(\"ContextMenu\")"])
        }
        menu.destroy()
    }

    TextInput { id: editor }

    function test_textInputMenu_data() {
        return [
            { tag: "nothing selected", text: "abc", from: 1, to: 1, expect: { "Copy": "off", "Cut": "off", "Paste": "on" } },
            { tag: "a selection", text: "abc", from: 0, to: 2, expect: { "Copy": "on", "Cut": "on", "Paste": "on" } },
            { tag: "read-only", text: "abc", from: 0, to: 2, readOnly: true, expect: { "Copy": "on", "Paste": "off" } },
        ]
    }
    function test_textInputMenu(data) {
        editor.readOnly = false
        editor.text = "seed"
        editor.selectAll()
        editor.copy()
        editor.text = data.text
        editor.readOnly = !!data.readOnly
        editor.select(data.from, data.to)
        var menu = createMenu("TextInputContextMenu.qml", { input: editor })
        var shown = itemsByText(menu)
        for (var text in data.expect)
            compare(shown[text], data.expect[text], text)
        menu.destroy()
        editor.readOnly = false
    }

    // Each item acts on the input, and the edits are reported so the object keeps its text.
    function test_textInputMenuEdits() {
        editor.text = "hello world"
        editor.select(0, 6)
        var menu = createMenu("TextInputContextMenu.qml", { input: editor })
        var edits = 0
        menu.textEdited.connect(function() { edits += 1 })
        menu.items[1].trigger()
        compare(editor.text, "world")
        editor.cursorPosition = editor.text.length
        menu.items[2].trigger()
        compare(editor.text, "worldhello ")
        editor.select(0, 5)
        menu.items[0].trigger()
        compare(editor.text, "worldhello ")
        editor.cursorPosition = 0
        menu.items[2].trigger()
        compare(editor.text, "worldworldhello ")
        compare(edits, 3)
        menu.destroy()
    }

    function test_tabMenu() {
        var menu = createMenu("TabContextMenu.qml", { tabIndex: 0 })
        compare(itemsByText(menu), { "Close tab": "off", "Close all tabs": "off", "Close other tabs": "off" })
        menu.destroy()

        modelController.open(doc("a"))
        tabs.loadStartPage()
        modelController.open(doc("b"))
        tabs.loadStartPage()
        menu = createMenu("TabContextMenu.qml", { tabIndex: 1 })
        compare(itemsByText(menu), { "Close tab": "on", "Close all tabs": "on", "Close other tabs": "on" })
        menu.items[2].trigger()
        compare(tabs.count, 1)
        compare(tabs.titleAt(0), doc("b"))
        menu.destroy()
    }
}
