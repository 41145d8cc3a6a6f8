import QtQuick 2.15
import QtQuick.Controls 1.4
import "styles"
import "js/CommonConstants.js" as CommonConstants
import "js/Dialogs.js" as Dialogs
import "js/JsUtils.js" as JsUtils
import "js/SaveHelper.js" as SaveHelper
import "js/TabRules.js" as TabRules

// The tab view: one start page or document per tab. Tabs are told apart by their index or by
// the id of their content, never by their title, since every start page has the same title.
TabView {
    id: mainWindow
    objectName: "mainWindow"

    readonly property bool isCloseButtonHidden: count === 1 && isStartPageAt(0)
    readonly property string startPageName: qsTr("Start page") + localizationController.localeChanged
    property var currentModel
    property var firstEnableEditTab: -1
    property string convertWindowIsCalledFrom: ""
    property int nextTabId: 1

    // Both take no argument (all tabs) or a list of titles.
    property var readyToClose
    property var isOnlyOneFileChanged

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    // ---- Lookups ----------------------------------------------------------------------------
    function contentAt(index) {
        var tab = getTab(index)
        return tab ? tab.item : null
    }
    function titleAt(index) {
        var tab = getTab(index)
        return tab ? tab.title : ""
    }
    function isStartPageAt(index) {
        var content = contentAt(index)
        return content ? content.isStartPage : false
    }
    function tabIdAt(index) {
        var content = contentAt(index)
        return content ? content.tabId : -1
    }
    function indexOfTabId(tabId) {
        for (var i = 0; i < count; ++i) {
            if (tabIdAt(i) === tabId)
                return i
        }
        return -1
    }
    // First document tab with that title (a document URL), or -1.
    function getTabIdByTitle(title) {
        for (var i = 0; i < count; ++i) {
            if (!isStartPageAt(i) && titleAt(i) === String(title))
                return i
        }
        return -1
    }
    function allTabIds() {
        var ids = []
        for (var i = 0; i < count; ++i)
            ids.push(tabIdAt(i))
        return ids
    }
    function tabIdsOfTitles(titles) {
        var ids = []
        for (var i = 0; i < titles.length; ++i) {
            var index = getTabIdByTitle(titles[i])
            if (index >= 0)
                ids.push(tabIdAt(index))
        }
        return ids
    }
    function documentTitles(tabIds) {
        var titles = []
        for (var i = 0; i < tabIds.length; ++i) {
            var index = indexOfTabId(tabIds[i])
            if (index >= 0 && !isStartPageAt(index))
                titles.push(titleAt(index))
        }
        return titles
    }
    function allDocumentTitles() {
        return documentTitles(allTabIds())
    }
    function changedCount(titles) {
        var changed = 0
        for (var i = 0; i < titles.length; ++i) {
            if (modelController.isFileChanged(titles[i]))
                ++changed
        }
        return changed
    }
    function getModel(index) {
        var content = contentAt(index)
        return content ? content.thisModel : undefined
    }
    function doesCurrentModelExist() {
        return currentModel !== undefined && currentModel !== null
    }
    function activeContentView() {
        var content = contentAt(currentIndex)
        return content ? content.contentView : null
    }
    function isCustomizationOn(objectName) {
        return customizationManager.getAvailable(objectName,
                                                 CommonConstants.controlAvailableTypes.enabled)
    }

    // ---- Current tab ------------------------------------------------------------------------
    function refreshCurrentModel() {
        currentModel = getModel(currentIndex)
    }
    function currentTabChanged() {
        if (count === 0)
            return
        for (var i = 0; i < count; ++i) {
            var content = contentAt(i)
            if (content)
                content.isActiveView = (i === currentIndex)
        }
        if (!isStartPageAt(currentIndex))
            modelController.switchTab(titleAt(currentIndex))
        refreshCurrentModel()
    }
    function nextTab() {
        if (count > 1)
            currentIndex = (currentIndex + 1) % count
    }
    function prevTab() {
        if (count > 1)
            currentIndex = (currentIndex + count - 1) % count
    }
    function switchToUnsaved() {
        for (var i = count - 1; i >= 0; --i) {
            if (!isStartPageAt(i) && modelController.isFileChanged(titleAt(i))) {
                if (isStartPageAt(currentIndex)
                        || !modelController.isFileChanged(titleAt(currentIndex)))
                    currentIndex = i
                return
            }
        }
    }

    // ---- Opening tabs -----------------------------------------------------------------------
    function showMaximumTabsError() {
        return Dialogs.message(applicationRoot, {
            errorMessage: tr(QT_TR_NOOP("Close one or more tabs to open another document.")),
            visibleButtons: "Ok"
        })
    }
    function addContentTab(title, isStartPage) {
        // A document's tab never makes the start page it would drop at once.
        var tab = addTab(title, isStartPage ? startPageTab : documentTab)
        tab.active = true
        var content = tab.item
        content.tabId = nextTabId++
        content.isStartPage = isStartPage
        content.thisFilePath = isStartPage ? "" : title
        if (isStartPage)
            tab.title = Qt.binding(function() { return mainWindow.startPageName })
        currentIndex = count - 1
        currentTabChanged()
        return tab
    }
    function loadStartPage() {
        if (!TabRules.canOpenTab(count)) {
            showMaximumTabsError()
            return
        }
        addContentTab(startPageName, true)
    }
    function loadTab(filePath) {
        addContentTab(String(filePath), false)
    }
    function startPageToPage(tab, filePath) {
        var tabItem = getTab(tab)
        tabItem.active = true
        tabItem.title = String(filePath)
        var content = tabItem.item
        content.isStartPage = false
        content.thisFilePath = String(filePath)
        refreshCurrentModel()
    }
    // Retitles the tab of oldPath, or the current tab when no old path is given.
    function refreshTab(newPath, oldPath) {
        var index = oldPath === undefined ? currentIndex : getTabIdByTitle(oldPath)
        var tabItem = index >= 0 ? getTab(index) : null
        if (!tabItem || isStartPageAt(index))
            return
        tabItem.title = String(newPath)
        tabItem.item.thisFilePath = String(newPath)
        refreshCurrentModel()
    }
    function onDocumentOpened(filePath) {
        if (isStartPageAt(currentIndex)) {
            startPageToPage(currentIndex, filePath)
            modelController.switchTab(filePath)
        } else if (!TabRules.canOpenTab(count)) {
            modelController.tabOpenFailed(filePath)
            showMaximumTabsError()
            modelController.switchTab(titleAt(currentIndex))
        } else {
            loadTab(filePath)
        }
    }
    function onAllDocumentsOpened() {
        // The start-up opening brought no tab (a broken file, a password asked for).
        if (count === 0)
            loadStartPage()
        if (firstEnableEditTab !== -1) {
            for (var i = firstEnableEditTab; i < count; ++i) {
                var model = getModel(i)
                if (model && !model.isEditContentProtected())
                    contentAt(i).isEdit = true
            }
        }
        firstEnableEditTab = -1
    }
    // The menu bar's and the tab bar's New Tab.
    function openNewTab() {
        loadStartPage()
        statisticsController.trackNewTabOpened()
    }
    // from: "MENU" or "START_PAGE"; the window opens on the controller's answer.
    function requestConvertWindow(from) {
        convertWindowIsCalledFrom = from
        convertationController.convertationDialogRequested()
    }
    function createNewFile(from) {
        if (!TabRules.canOpenTab(count)) {
            showMaximumTabsError()
            return
        }
        modelController.createNewDocument()
        statisticsController.trackCreateNewFile(from)
    }

    // ---- Closing tabs -----------------------------------------------------------------------
    function closeTab(title) {
        var index = getTabIdByTitle(title)
        if (index >= 0)
            closeTabAt(index)
    }
    function closeTabAt(index) {
        if (!contentAt(index))
            return
        if (isCustomizationOn("checkFileChangesBeforeCloseTab") && !isStartPageAt(index)
                && modelController.isFileChanged(titleAt(index))) {
            // The prompt and the save road act on the current tab.
            currentIndex = index
            SaveHelper.onTabClose(titleAt(index))
            return
        }
        closeTabInternalAt(index)
    }
    function closeTabs(titles) {
        closeTabsById(tabIdsOfTitles(titles))
    }
    function closeTabsById(tabIds) {
        var titles = documentTitles(tabIds)
        if (isCustomizationOn("checkFileChangesBeforeCloseTab") && !readyToClose(titles)) {
            SaveHelper.onTabsClose(isOnlyOneFileChanged(titles), tabIds)
            return
        }
        closeTabsInternalById(tabIds)
    }
    function closeCurrentTab() {
        closeTabAt(currentIndex)
    }
    function closeAllTabs() {
        closeTabsById(allTabIds())
    }
    // Closes every tab but the one at keepIndex (the current tab by default).
    function closeAllOthersTabs(keepIndex) {
        var keep = tabIdAt(keepIndex === undefined ? currentIndex : keepIndex)
        closeTabsById(allTabIds().filter(function(id) { return id !== keep }))
    }
    function closeTabInternal(title) {
        var index = getTabIdByTitle(title)
        if (index >= 0)
            closeTabInternalAt(index)
    }
    function closeTabsInternal(titles) {
        closeTabsInternalById(tabIdsOfTitles(titles))
    }
    function closeTabsInternalById(tabIds) {
        for (var i = 0; i < tabIds.length; ++i) {
            var index = indexOfTabId(tabIds[i])
            if (index >= 0)
                closeTabInternalAt(index)
        }
    }
    function closeTabInternalAt(index) {
        var wasStartPage = isStartPageAt(index)
        var title = titleAt(index)
        var wasCurrent = index === currentIndex
        var countBefore = count
        contentAt(index).release()
        removeTab(index)
        if (!wasStartPage)
            modelController.closeModel(title)
        if (count === 0) {
            loadStartPage()
            return
        }
        var next = TabRules.indexAfterClose(index, wasCurrent, countBefore)
        if (next >= 0)
            currentIndex = next
        currentTabChanged()
    }
    // Saves every changed document among the tabs, each made current and sent through the
    // normal save road, the next once the save before it is answered. Stops at the first one
    // that is still unsaved (dialog cancelled or save failed), leaving it current; then(true)
    // when all are saved.
    function saveChangedTabs(tabIds, then) {
        var saveFrom = function(i) {
            for (; i < tabIds.length; ++i) {
                var index = indexOfTabId(tabIds[i])
                if (index < 0 || isStartPageAt(index)
                        || !modelController.isFileChanged(titleAt(index)))
                    continue
                currentIndex = index
                SaveHelper.onSave(SaveHelper.saveOptions)
                var id = tabIds[i]
                var next = i + 1
                afterSaving(function() {
                    var saved = indexOfTabId(id)
                    if (saved >= 0 && modelController.isFileChanged(titleAt(saved)))
                        then(false)
                    else
                        saveFrom(next)
                })
                return
            }
            then(true)
        }
        saveFrom(0)
    }
    // Runs `then` once no save is running or waiting.
    property var waitingForSaves: []
    function afterSaving(then) {
        if (!modelController.saving)
            then()
        else
            waitingForSaves.push(then)
    }

    // ---- Conversion and merge windows -------------------------------------------------------
    // Hands the current document to a tool window through give(path, isTemporaryCopy): a copy
    // of it, once written, when it has unsaved changes or no file of its own; nothing when no
    // document is current or the copy failed. A start page becomes current at once, so the
    // tool window runs over it.
    function takeCurrentDocumentForTool(give) {
        if (isStartPageAt(currentIndex))
            return give("", false)
        var needsCopy = doesCurrentModelExist()
                && (currentModel.hasChanges || currentModel.containsTempDoc())
        if (needsCopy) {
            modelController.saveCurrentDocAsTempDoc(function(copy) {
                give(String(copy), String(copy) !== "")
            })
        } else {
            give(String(modelController.getCurrentDocumentPath()), false)
        }
        loadStartPage()
    }
    function openConvertWindow() {
        convertationStatisticsController.trackOpenConvertWindow(convertWindowIsCalledFrom)
        if (!TabRules.canOpenTab(count)) {
            showMaximumTabsError()
            return
        }
        takeCurrentDocumentForTool(function(path, isTemporaryCopy) {
            var window = Dialogs.create("qrc:/components/elements/ConvertWindow.qml",
                                        applicationRoot, {
                                            hostWindow: applicationRoot,
                                            temporaryCopy: isTemporaryCopy ? path : ""
                                        })
            if (window && path !== "") {
                window.addFiles([path])
                window.setFromComboBoxText("PDF")
            }
            applicationRoot.setDark()
        })
    }
    function openMergeWindow() {
        if (!TabRules.canOpenTab(count)) {
            showMaximumTabsError()
            return
        }
        statisticsController.trackOpenMergeWindow("MENU")
        guiLogsController.logDebug("Merge started from " + "MENU")
        takeCurrentDocumentForTool(function(path, isTemporaryCopy) {
            var window = Dialogs.create("qrc:/components/elements/MergeWindow.qml",
                                        applicationRoot, { hostWindow: applicationRoot })
            if (window) {
                window.clearMergeList()
                if (path !== "")
                    window.addDocToMerge(path, isTemporaryCopy, "")
                window.show()
            }
            applicationRoot.setDark()
        })
    }

    style: TabViewStyleCustom {}
    frameVisible: false

    onCurrentIndexChanged: currentTabChanged()

    Component.onCompleted: {
        readyToClose = JsUtils.polymorph(
            function() { return changedCount(allDocumentTitles()) === 0 },
            function(titles) { return changedCount(titles) === 0 })
        isOnlyOneFileChanged = JsUtils.polymorph(
            function() { return changedCount(allDocumentTitles()) <= 1 },
            function(titles) { return changedCount(titles) <= 1 })
        // A file named at start-up is on its way: its tab comes without a start page first.
        if (!modelController.isOpening())
            loadStartPage()
    }

    Component {
        id: startPageTab
        ContentLoader {}
    }
    Component {
        id: documentTab
        ContentLoader { isStartPage: false }
    }

    Connections {
        target: modelController
        function onSavingChanged() {
            while (!modelController.saving && mainWindow.waitingForSaves.length > 0)
                mainWindow.waitingForSaves.shift()()
        }
        function onDocumentOpened(filePath) { mainWindow.onDocumentOpened(filePath) }
        function onAllDocumentsOpened() { mainWindow.onAllDocumentsOpened() }
        function onTabSwitchRequested(filePath) {
            var index = mainWindow.getTabIdByTitle(filePath)
            if (index >= 0)
                mainWindow.currentIndex = index
        }
        function onRefreshTabRequest(newPath) { mainWindow.refreshTab(newPath) }
        function onDocumentRenamed(oldPath, newPath) { mainWindow.refreshTab(newPath, oldPath) }
        function onCloseTabRequest(newPath) { mainWindow.closeTabInternal(newPath) }
        function onQuitProgramRequest() { applicationRoot.quitApplication() }
    }

    Connections {
        target: convertationController
        function onShowConvertationDialog() { mainWindow.openConvertWindow() }
    }
}
