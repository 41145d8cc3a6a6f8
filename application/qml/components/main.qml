import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Window 2.15
import Qt.labs.settings 1.0
import "elements"
import "menus"
import "js/CommonConstants.js" as CommonConstants
import "js/Dialogs.js" as Dialogs
import "js/StringUtils.js" as StringUtils
import "js/SaveHelper.js" as SaveHelper
import "js/WindowState.js" as WindowState

ApplicationWindow {
    id: applicationRoot

    property int visibilityBeforeHide: Window.AutomaticVisibility
    // The document whose typed password was just refused.
    property string rejectedPasswordOf: ""
    // Below zero while a tool window dims the main window.
    property real dimming: 0.0
    readonly property var mainWindowSettings: settingsController.getMainWindowSettings()

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    function setDark() { dimming = -0.4 }
    function setLight() { dimming = 0.0 }

    function saveWindowSettings() {
        var stored = WindowState.storedFor(applicationRoot.visibility, applicationRoot)
        if (!stored)
            return
        for (var key in stored)
            windowSettings[key] = stored[key]
    }
    function restoreWindowSettings() {
        var restored = WindowState.restoredFrom(windowSettings)
        if (!restored)
            return
        if (restored.visibility === Window.Windowed) {
            applicationRoot.visibility = Window.Windowed
            applicationRoot.x = restored.x
            applicationRoot.y = restored.y
            applicationRoot.width = restored.width
            applicationRoot.height = restored.height
        } else {
            applicationRoot.visibility = restored.visibility
        }
    }

    // Every road that ends the program goes through here, so the geometry is always kept.
    function quitApplication() {
        mainWindowSettings.saveSettings(x, y, width, height, visibility === Window.Maximized)
        applicationController.handleClosingProgram()
    }

    // Refuses the close and asks about unsaved documents; true when a prompt was shown.
    function promptBeforeClosing(checkCustomization) {
        var checkOn = !checkCustomization || customizationManager.getAvailable(
                          "checkFileChangesBeforeQuit", CommonConstants.controlAvailableTypes.enabled)
        if (!checkOn || mainWindow.readyToClose())
            return false
        if (checkCustomization && mainWindow.isOnlyOneFileChanged()) {
            mainWindow.switchToUnsaved()
            SaveHelper.onAppCloseWithOneFileChange()
        } else {
            SaveHelper.onAppClose()
        }
        return true
    }

    function enterPresentationMode() {
        saveWindowSettings()
        applicationRoot.hide()
        modelController.enterPreviewMode()
    }

    function showMessage(parent, message, description) {
        return Dialogs.message(parent, {
            errorMessage: message,
            errorDescription: description || "",
            visibleButtons: "Ok"
        })
    }

    objectName: "FolvexMainWindow"
    visible: true
    width: mainWindowSettings.getMainWindowWidth()
    height: mainWindowSettings.getMainWindowHeight()
    minimumWidth: mainWindowSettings.getMinimumWidth()
    minimumHeight: mainWindowSettings.getMinimumHeight()
    color: "#455d7c"

    onWidthChanged: mainWindowSettings.setMainWindowWidth(width)
    onHeightChanged: mainWindowSettings.setMainWindowHeight(height)
    onXChanged: mainWindowSettings.setMainWindowXPos(x)
    onYChanged: mainWindowSettings.setMainWindowYPos(y)
    onVisibilityChanged: {
        if (visibility !== Window.Minimized && visibility !== Window.Hidden)
            visibilityBeforeHide = visibility
    }
    onClosing: {
        if (promptBeforeClosing(true)) {
            close.accepted = false
            return
        }
        close.accepted = false
        quitApplication()
    }

    Component.onCompleted: {
        // -1 lets the window system place the window.
        var savedX = mainWindowSettings.getMainWindowXPos()
        var savedY = mainWindowSettings.getMainWindowYPos()
        if (savedX >= 0 && savedY >= 0) {
            x = Math.min(savedX, Math.max(0, Screen.desktopAvailableWidth - width))
            y = Math.min(savedY, Math.max(0, Screen.desktopAvailableHeight - height))
        }
        applicationController.setQmlWindow()
        modelController.setPreviewRenderSides(CommonConstants.previewBiggerSize,
                                              CommonConstants.previewSmallerSize)
    }

    menuBar: MainMenu {
        id: mainMenu
        onNewTabClicked: mainWindow.openNewTab()
        onMergeFilesClicked: mainWindow.openMergeWindow()
        onConvertFilesClicked: mainWindow.requestConvertWindow("MENU")
        onCreateNewFileClicked: mainWindow.createNewFile(from)
        onToggleFullScreen: applicationRoot.enterPresentationMode()
        onRequestMinimized: applicationRoot.showMinimized()
        onRequestMaximized: applicationRoot.showMaximized()
    }

    Settings {
        id: windowSettings
        property int x
        property int y
        property int width
        property int height
        property int visibility
    }

    // Fixed implicit size: the window's size comes from the settings, not from the tabs.
    Item {
        anchors.fill: parent
        implicitWidth: 1
        implicitHeight: 1

        MainWindow {
            id: mainWindow
            anchors.fill: parent
        }

        Loader {
            anchors.fill: mainWindow
            active: applicationRoot.dimming !== 0.0
            source: "qrc:/components/elements/WindowDimming.qml"
            onLoaded: item.dimming = Qt.binding(function() { return applicationRoot.dimming })
        }

        MainToolTip {
            id: mainToolTip
            objectName: "mainToolTip"
        }
    }

    Shortcut {
        sequences: ["Ctrl+Tab"]
        enabled: Qt.platform.os !== "osx" && mainWindow.count > 1
        onActivated: mainWindow.nextTab()
    }
    // One sequence: X11 delivers the press as Backtab with Shift held, from which Qt derives
    // both Ctrl+Backtab and Ctrl+Shift+Backtab; bound to more than one of them the press is
    // ambiguous and runs nothing. Finding neither, Qt tries the press as Ctrl+Shift+Tab.
    Shortcut {
        sequences: ["Ctrl+Shift+Tab"]
        enabled: Qt.platform.os !== "osx" && mainWindow.count > 1
        onActivated: mainWindow.prevTab()
    }
    Shortcut {
        objectName: "closeCurrentTabShortcut"
        sequence: "Ctrl+W"
        enabled: customizationManager.getAvailable("closeCurrentTabShortcut",
                                                   CommonConstants.controlAvailableTypes.enabled)
        onActivated: mainWindow.closeCurrentTab()
    }
    Shortcut {
        objectName: "closeAllTabsShortcut"
        sequence: "Ctrl+Shift+W"
        enabled: customizationManager.getAvailable("closeAllTabsShortcut",
                                                   CommonConstants.controlAvailableTypes.enabled)
        onActivated: mainWindow.closeAllTabs()
    }

    // The desktop's Quit key, Ctrl+Q on Linux whatever the key scheme Qt picked (some leave
    // the standard Quit key unbound); on macOS the native menu's Quit serves.
    Shortcut {
        objectName: "quitShortcut"
        sequence: Qt.platform.os === "linux" ? "Ctrl+Q" : StandardKey.Quit
        enabled: Qt.platform.os !== "osx"
        onActivated: menuController.onQuitClicked()
    }

    Connections {
        target: modelController
        function onDocumentOpenFailed(filePath, description) {
            guiLogsController.logWarning("Could not open " + StringUtils.localPathOf(filePath)
                                         + ": " + description)
            applicationRoot.showMessage(applicationRoot, tr(QT_TR_NOOP("Could not open the file.")), description)
        }
        // A rejected password comes right before the request to ask again.
        function onPasswordRejected(filePath) { applicationRoot.rejectedPasswordOf = String(filePath) }
        function onPasswordRequested(filePath) {
            var rejected = applicationRoot.rejectedPasswordOf === String(filePath)
            applicationRoot.rejectedPasswordOf = ""
            Dialogs.password(applicationRoot, filePath, rejected)
        }
        function onErrorDialogRequested(text) { applicationRoot.showMessage(applicationRoot, text) }
        function onFileExistsError(text, filePath, idx) {
            Dialogs.message(applicationRoot, {
                errorMessage: text,
                iconVisible: false,
                visibleButtons: "OkCancel",
                okButtonTextGetter: function() { return applicationRoot.tr(QT_TR_NOOP("Overwrite")) },
                okHandler: function() { modelController.savePagesToImages([idx], filePath, true) }
            })
        }
        function onSignaturesWouldBreak() {
            Dialogs.message(applicationRoot, {
                objectName: "signaturesWouldBreakDialog",
                errorMessage: tr(QT_TR_NOOP("This document is digitally signed.\nSaving will make its signatures invalid.")),
                visibleButtons: "OkCancel",
                okButtonTextGetter: function() { return applicationRoot.tr(QT_TR_NOOP("Save Anyway")) },
                okHandler: function() { modelController.saveBreakingSignatures() }
            })
        }
        function onAppendError(filePath) {
            applicationRoot.showMessage(applicationRoot, tr(QT_TR_NOOP("Could not open the file.")),
                                        StringUtils.localPathOf(filePath))
        }
        function onPrintError() { applicationRoot.showMessage(applicationRoot, tr(QT_TR_NOOP("Printer is not set."))) }
        function onCreateNewFileError() {
            applicationRoot.showMessage(applicationRoot, tr(QT_TR_NOOP("Could not create new file.")))
        }
        function onSlideShowClosed() { applicationRoot.restoreWindowSettings() }
    }

    Connections {
        target: applicationController
        function onShowApplicationWindow() {
            applicationRoot.visibility = applicationRoot.visibilityBeforeHide
            applicationRoot.requestActivate()
        }
        function onShowStartPage() { mainWindow.loadStartPage() }
        function onErrorDialogRequested(text) { applicationRoot.showMessage(null, text) }
        function onShowDefaultAppDialog() {
            Dialogs.defaultApplication(applicationRoot,
                                       function() { applicationController.setDefaultApp() },
                                       function(hide) { applicationController.hideDefaultAppDialog(hide) })
        }
    }

    Connections {
        target: menuController
        function onHandleQuitClicked() {
            if (!applicationRoot.promptBeforeClosing(false))
                applicationRoot.quitApplication()
        }
    }
}
