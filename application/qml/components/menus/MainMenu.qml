import QtQml 2.15
import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"
import "../js/CommonConstants.js" as CommonConstants
import "../js/DocumentsBarHelper.js" as DocumentsBarHelper
import "../js/MultiselectHelper.js" as MultiselectHelper
import "../js/SaveHelper.js" as SaveHelper

// The window's menu bar. Menus mostly emit signals; the active document view, the tab view and
// the window act on them. Actions run before their usage reports, so a report never holds one up.
MenuBar {
    id: mainMenu
    objectName: "MainMenu"

    property bool isStartPageOpened: true
    property bool areAllPagesSelected: false
    property bool isAnyPageSelected: false
    // Stays false once a page has been copied: the page clipboard is never emptied.
    property bool isClipboardEmpty: true
    property int viewMode: CommonConstants.previewStates.Original
    property int sizeMode: CommonConstants.previewSizeModes.ActualSize

    readonly property bool isFsp: viewMode === CommonConstants.previewStates.FSP
    readonly property bool showsDocument: !isStartPageOpened && mainWindow.doesCurrentModelExist()
    readonly property bool showsPages: !isStartPageOpened && !isFsp
    // The recent-files list, when the program publishes one.
    readonly property var recentFiles: typeof recentFilesModel !== "undefined" ? recentFilesModel : null

    signal actualSizeRequested()
    signal fitToWidth()
    signal fitToHeight()
    signal documentZoomIn()
    signal documentZoomOut()
    signal goOriginalPreview()
    signal goFullscreenPreview()
    signal goWithoutPreview()
    signal newTabClicked()
    signal mergeFilesClicked()
    signal convertFilesClicked()
    signal createNewFileClicked(string from)
    signal rotateLeft()
    signal rotateRight()
    signal rotate180()
    signal copyPage()
    signal pastePage()
    signal deletePages()
    signal extractPage()
    signal savePageAsImage()
    signal requestMinimized()
    signal requestMaximized()
    signal requestContentFocus()
    signal changeEditMode()
    signal changeAddTextMode()
    signal openAddImageDialog()
    signal openAddSignature()
    signal openSearchMode(string source)
    signal toggleFullScreen()

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }
    function getContentMode() {
        if (isStartPageOpened)
            return "START_PAGE"
        return isFsp ? "FSP" : "CONTENT"
    }
    // Takes the state of the tab that has become current: a start page or a document view.
    function tabShown(tab) {
        var view = tab.isStartPage ? null : tab.contentView
        var thumbnails = view ? view.thumbnailList : null
        isStartPageOpened = tab.isStartPage
        viewMode = view ? view.previewState : CommonConstants.previewStates.Original
        sizeMode = view ? view.zoomMode : CommonConstants.previewSizeModes.ActualSize
        isAnyPageSelected = thumbnails ? MultiselectHelper.isAnyPageSelected(thumbnails) : false
        areAllPagesSelected = thumbnails ? MultiselectHelper.areAllPagesSelected(thumbnails) : false
    }
    function menuOpened(reportedName) {
        requestContentFocus()
        statisticsController.trackMenuClicked(reportedName, getContentMode())
    }
    function isEnabledByCustomization(objectName) {
        return customizationManager.getAvailable(objectName,
                                                 CommonConstants.controlAvailableTypes.enabled)
    }
    function isShownByCustomization(objectName) {
        return customizationManager.getAvailable(objectName,
                                                 CommonConstants.controlAvailableTypes.visible)
    }
    // True when a document is shown and its page model does not forbid what query asks about.
    function documentAllows(query) {
        return showsDocument && !mainWindow.currentModel[query]()
    }
    function activeTab() {
        return mainWindow.contentAt(mainWindow.currentIndex)
    }
    // A keyboard trigger of an action has no source object.
    function sourceWord(source, menuWord, keyboardWord) {
        return source ? menuWord : keyboardWord
    }

    // Save and Save as. Each key runs exactly one action: of the two actions on Save as, only
    // one is enabled at a time, and the shortcut on Save acts only while Save itself cannot.
    property Action saveAction: Action {
        objectName: "saveAction"
        text: mainMenu.tr(QT_TR_NOOP("Save"))
        shortcut: StandardKey.Save
        enabled: mainMenu.isEnabledByCustomization("saveAction")
                 && mainMenu.documentAllows("isEditContentProtected")
                 && (mainWindow.currentModel.hasChanges || mainWindow.currentModel.containsTempDoc()
                     || mainWindow.currentModel.formEventsPending === true)
        onTriggered: {
            SaveHelper.onSave(SaveHelper.saveOptions.withDialog())
            statisticsController.trackSaveClicked(mainMenu.sourceWord(source, "MENU_SAVE", "HOTKEY_SAVE"))
        }
    }
    property Action saveAndSaveAsAction: Action {
        objectName: "saveAndSaveAsAction"
        text: mainMenu.tr(QT_TR_NOOP("Save as"))
        shortcut: "Ctrl+Shift+S"
        enabled: mainMenu.isEnabledByCustomization("saveAndSaveAsAction")
                 && mainMenu.documentAllows("isEditContentProtected")
                 && mainWindow.currentModel.hasChanges
        onTriggered: mainMenu.saveAs(source)
    }
    property Action saveAsAction: Action {
        objectName: "saveAsAction"
        text: mainMenu.tr(QT_TR_NOOP("Save as"))
        shortcut: "Ctrl+Shift+S"
        enabled: !mainMenu.saveAndSaveAsAction.enabled
                 && mainMenu.isEnabledByCustomization("saveAsAction")
                 && mainMenu.documentAllows("isEditContentProtected")
        onTriggered: mainMenu.saveAs(source)
    }
    property Shortcut saveAndSaveAsShortcut: Shortcut {
        objectName: "saveAndSaveAsShortcut"
        sequence: StandardKey.Save
        context: Qt.ApplicationShortcut
        enabled: mainMenu.saveAndSaveAsAction.enabled && !mainMenu.saveAction.enabled
        onActivated: mainMenu.saveAndSaveAsAction.trigger()
    }
    function saveAs(source) {
        SaveHelper.onSaveAs(SaveHelper.saveOptions.withDialog())
        statisticsController.trackSaveClicked(sourceWord(source, "MENU_SAVE_AS", "HOTKEY_SAVE_AS"))
    }

    property Action printAction: Action {
        objectName: "printAction"
        text: mainMenu.tr(QT_TR_NOOP("Print"))
        shortcut: StandardKey.Print
        enabled: mainMenu.documentAllows("isPrintProtected")
        onTriggered: modelController.printDocument(mainMenu.sourceWord(source, "MENU", "HOTKEY"))
    }
    property Action searchAction: Action {
        objectName: "searchAction"
        text: mainMenu.tr(QT_TR_NOOP("Search..."))
        shortcut: StandardKey.Find
        onTriggered: mainMenu.openSearchMode(mainMenu.sourceWord(source, "MENU", "HOTKEY"))
    }
    property Action fullScreenAction: Action {
        objectName: "fullScreenAction"
        text: mainMenu.tr(QT_TR_NOOP("Full screen"))
        // The standard full-screen key has no binding on X11; F11 is the desktops' usual one.
        shortcut: Qt.platform.os === "osx" ? StandardKey.FullScreen : "F11"
        enabled: mainMenu.showsPages
        onTriggered: mainMenu.enterFullScreen(mainMenu.sourceWord(source, "MENU", "HOTKEY"))
    }
    function enterFullScreen(source) {
        toggleFullScreen()
        statisticsController.trackFullscreenOpened(source)
    }
    property Shortcut zoomInShortcut: Shortcut {
        objectName: "zoomInShortcut"
        sequence: "Ctrl+="
        enabled: mainMenu.showsPages
        onActivated: mainMenu.documentZoomIn()
    }
    property Shortcut fullScreenShortcut: Shortcut {
        objectName: "fullScreenShortcut"
        sequence: "Ctrl+L"
        enabled: mainMenu.showsPages
        onActivated: mainMenu.enterFullScreen("HOTKEY")
    }

    style: MainMenuStyleCustom {}

    Menu {
        id: fileMenu
        objectName: "fileMenu"
        title: mainMenu.tr(QT_TR_NOOP("File"))
        onAboutToShow: mainMenu.menuOpened("FILE")

        MenuItem {
            objectName: "newFileMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Create new file"))
            shortcut: StandardKey.New
            visible: mainMenu.isShownByCustomization(objectName)
            enabled: mainMenu.isEnabledByCustomization(objectName)
            onTriggered: mainMenu.createNewFileClicked("MENU")
        }
        MenuItem {
            objectName: "openFileMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Open file"))
            shortcut: StandardKey.Open
            onTriggered: DocumentsBarHelper.showDocumentOpenDialog()
        }
        Menu {
            id: recentFilesMenu
            objectName: "recentFilesMenu"
            title: mainMenu.tr(QT_TR_NOOP("Recent Files"))
            enabled: mainMenu.recentFiles !== null && !mainMenu.recentFiles.recentFilesEmpty

            Instantiator {
                model: mainMenu.recentFiles
                MenuItem {
                    text: model.docName
                    visible: model.docName !== ""
                    onTriggered: {
                        guiLogsController.logDebug("Attempt to open file from: " + "RECENT" + " (menu)")
                        modelController.openDocument({ url: model.docUrl, method: "RECENT" })
                    }
                }
                onObjectAdded: recentFilesMenu.insertItem(index, object)
                onObjectRemoved: recentFilesMenu.removeItem(object)
            }
        }
        MenuItem {
            objectName: "newTabMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("New Tab"))
            shortcut: StandardKey.AddTab
            onTriggered: mainMenu.newTabClicked()
        }
        MenuItem {
            objectName: "mergeFilesMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Merge Files"))
            onTriggered: mainMenu.mergeFilesClicked()
        }
        MenuItem {
            objectName: "convertFilesMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Convert Files"))
            onTriggered: mainMenu.convertFilesClicked()
        }
        MenuSeparator {
            visible: saveMenuItem.visible || saveAsMenuItem.visible || saveAndSaveAsMenuItem.visible
        }
        MenuItem {
            id: saveMenuItem
            objectName: "saveMenuItem"
            action: mainMenu.saveAction
        }
        // One "Save as" is shown: the one whose action can run.
        MenuItem {
            id: saveAsMenuItem
            objectName: "saveAsMenuItem"
            action: mainMenu.saveAsAction
            visible: !saveAndSaveAsMenuItem.visible
        }
        MenuItem {
            id: saveAndSaveAsMenuItem
            objectName: "saveAndSaveAsMenuItem"
            action: mainMenu.saveAndSaveAsAction
            visible: mainMenu.saveAndSaveAsAction.enabled
        }
        MenuSeparator {}
        MenuItem {
            objectName: "printMenuItem"
            action: mainMenu.printAction
        }
        MenuSeparator {}
        MenuItem {
            objectName: "exitMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Exit"))
            onTriggered: applicationRoot.close()
        }
    }

    Menu {
        id: editMenu
        objectName: "editMenu"
        title: mainMenu.tr(QT_TR_NOOP("EditMenu"))
        enabled: mainMenu.showsDocument && !mainMenu.isFsp
        onAboutToShow: {
            var tab = mainMenu.activeTab()
            editTextMenuItem.shownState = tab ? tab.isEdit : false
            addTextMenuItem.shownState = tab ? tab.isAddTextModeEnabled : false
            mainMenu.menuOpened("EditFromEditMenu")
        }

        StateMenuItem {
            id: editTextMenuItem
            objectName: "editTextMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Edit Text"))
            shortcut: "Ctrl+E"
            enabled: mainMenu.isEnabledByCustomization(objectName) && !mainMenu.isFsp
                     && mainMenu.documentAllows("isEditContentProtected")
            onTriggered: mainMenu.changeEditMode()
        }
        StateMenuItem {
            id: addTextMenuItem
            objectName: "addTextMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Text"))
            enabled: mainMenu.documentAllows("isEditContentProtected")
            onTriggered: mainMenu.changeAddTextMode()
        }
        MenuItem {
            objectName: "addImageMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Image"))
            enabled: addTextMenuItem.enabled
            onTriggered: mainMenu.openAddImageDialog()
        }
        MenuItem {
            objectName: "addSignatureMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Signature"))
            enabled: addTextMenuItem.enabled
            onTriggered: mainMenu.openAddSignature()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "openSearchMenuItem"
            action: mainMenu.searchAction
        }
    }

    Menu {
        objectName: "manageMenu"
        title: mainMenu.tr(QT_TR_NOOP("Manage pages"))
        enabled: mainMenu.documentAllows("isEditPagesProtected")
        onAboutToShow: mainMenu.menuOpened("PAGES")

        MenuItem {
            objectName: "copyMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Copy"))
            enabled: mainMenu.isAnyPageSelected
            onTriggered: mainMenu.copyPage()
        }
        MenuItem {
            objectName: "pasteMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Paste"))
            enabled: !mainMenu.isClipboardEmpty
            onTriggered: mainMenu.pastePage()
        }
        MenuItem {
            objectName: "deleteMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Delete"))
            enabled: mainMenu.isAnyPageSelected && !mainMenu.areAllPagesSelected
            onTriggered: mainMenu.deletePages()
        }
        MenuSeparator { objectName: "separatorEditMenu1" }
        MenuItem {
            objectName: "rotateLeftMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Rotate Left"))
            enabled: mainMenu.isAnyPageSelected
            onTriggered: mainMenu.rotateLeft()
        }
        MenuItem {
            objectName: "rotateRightMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Rotate Right"))
            enabled: mainMenu.isAnyPageSelected
            onTriggered: mainMenu.rotateRight()
        }
        MenuItem {
            objectName: "rotate180MenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Rotate 180°"))
            enabled: mainMenu.isAnyPageSelected
            onTriggered: mainMenu.rotate180()
        }
        MenuSeparator { objectName: "separatorEditMenu2" }
        MenuItem {
            objectName: "extractMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Extract"))
            enabled: mainMenu.isAnyPageSelected && mainMenu.documentAllows("isExtractingPagesProtected")
            onTriggered: mainMenu.extractPage()
        }
        MenuItem {
            objectName: "saveAsImageMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Save as image"))
            enabled: mainMenu.isAnyPageSelected && mainMenu.documentAllows("isExtractingPagesProtected")
            onTriggered: mainMenu.savePageAsImage()
        }
    }

    Menu {
        objectName: "viewMenu"
        title: mainMenu.tr(QT_TR_NOOP("View"))
        onAboutToShow: mainMenu.menuOpened("VIEW")

        StateMenuItem {
            objectName: "withPreviewMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("With Preview"))
            enabled: !mainMenu.isStartPageOpened
            shownState: mainMenu.viewMode === CommonConstants.previewStates.Original
            onTriggered: mainMenu.goOriginalPreview()
        }
        StateMenuItem {
            objectName: "withoutPreviewMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Without Preview"))
            enabled: !mainMenu.isStartPageOpened
            shownState: mainMenu.viewMode === CommonConstants.previewStates.WithoutPreview
            onTriggered: mainMenu.goWithoutPreview()
        }
        StateMenuItem {
            objectName: "thumbnailsMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Thumbnails"))
            enabled: mainMenu.documentAllows("isEditPagesProtected")
            shownState: mainMenu.isFsp
            onTriggered: mainMenu.goFullscreenPreview()
        }
        MenuSeparator {}
        StateMenuItem {
            objectName: "actualSizeMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Actual size"))
            enabled: mainMenu.showsPages
            shownState: mainMenu.sizeMode === CommonConstants.previewSizeModes.ActualSize
            onTriggered: mainMenu.actualSizeRequested()
        }
        StateMenuItem {
            objectName: "fitToWidthMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Fit to width"))
            enabled: mainMenu.showsPages
            shownState: mainMenu.sizeMode === CommonConstants.previewSizeModes.FitToWidth
            onTriggered: mainMenu.fitToWidth()
        }
        StateMenuItem {
            objectName: "fitToHeightMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Fit to height"))
            enabled: mainMenu.showsPages
            shownState: mainMenu.sizeMode === CommonConstants.previewSizeModes.FitToHeight
            onTriggered: mainMenu.fitToHeight()
        }
        MenuItem {
            objectName: "fullScreenMenuItem"
            action: mainMenu.fullScreenAction
        }
        MenuItem {
            objectName: "zoomInMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Zoom in"))
            shortcut: StandardKey.ZoomIn
            enabled: mainMenu.showsPages
            onTriggered: mainMenu.documentZoomIn()
        }
        MenuItem {
            objectName: "zoomOutMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Zoom out"))
            shortcut: StandardKey.ZoomOut
            enabled: mainMenu.showsPages
            onTriggered: mainMenu.documentZoomOut()
        }
    }

    Menu {
        objectName: "settingsMenu"
        title: mainMenu.tr(QT_TR_NOOP("Setting"))
        visible: mainMenu.isShownByCustomization(objectName)
        onAboutToShow: mainMenu.menuOpened("SETTINGS")

        Menu {
            id: languageMenu
            objectName: "languageWinMenu"
            title: mainMenu.tr(QT_TR_NOOP("Language"))

            Instantiator {
                model: applicationController.getLanguagesList()
                StateMenuItem {
                    text: mainMenu.tr(modelData)
                    shownState: index === applicationController.currentLocaleIndex
                    onTriggered: applicationController.currentLocaleIndex = index
                }
                onObjectAdded: languageMenu.insertItem(index, object)
                onObjectRemoved: languageMenu.removeItem(object)
            }
        }
        StateMenuItem {
            objectName: "doNotCheckForUpdatesWinMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Do not check for updates"))
            visible: mainMenu.isShownByCustomization(objectName)
            shownState: !settingsController.autoUpdate
            onTriggered: settingsController.autoUpdate = !settingsController.autoUpdate
        }
        MenuSeparator {}
        StateMenuItem {
            objectName: "useStatisticsMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("I give consent to send anonymous usage stats to Kestrix"))
            visible: mainMenu.isShownByCustomization(objectName)
            shownState: settingsController.sendStatistics
            onTriggered: settingsController.sendStatistics = !settingsController.sendStatistics
        }
        MenuItem {
            objectName: "privacyPolicyMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Privacy policy"))
            visible: mainMenu.isShownByCustomization(objectName)
            onTriggered: menuController.onPrivacyUrlClicked()
        }
    }

    Menu {
        objectName: "helpMenu"
        title: mainMenu.tr(QT_TR_NOOP("Help"))
        onAboutToShow: mainMenu.menuOpened("HELP")

        MenuItem {
            objectName: "gettingStartedMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Getting Started"))
            onTriggered: applicationController.showGettingStarted()
        }
        MenuItem {
            objectName: "userManualMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("User Manual"))
            shortcut: "F1"
            enabled: mainMenu.isEnabledByCustomization(objectName)
            onTriggered: menuController.onHelpUrlClicked()
        }
        MenuItem {
            objectName: "shortcutWindow"
            text: mainMenu.tr(QT_TR_NOOP("Shortcut window"))
            onTriggered: menuController.onShortcutWindowRequest()
        }
        MenuItem {
            objectName: "contactSupportMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Contact Support"))
            visible: mainMenu.isShownByCustomization(objectName)
            onTriggered: menuController.onContactSupportClicked()
        }
        MenuItem {
            objectName: "checkForUpdatesWinMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("Check for Updates"))
            visible: mainMenu.isShownByCustomization(objectName)
            onTriggered: applicationController.checkForUpdates()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "aboutWinMenuItem"
            text: mainMenu.tr(QT_TR_NOOP("About"))
            onTriggered: menuController.showAboutDialog()
        }
    }
}
