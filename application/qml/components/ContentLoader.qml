import QtQuick 2.15
import "js/CommonConstants.js" as CommonConstants

// The content of one tab: the start page or the document view.
Item {
    id: rootLayout

    property int tabId: -1
    property string thisFilePath: ""
    // Set once the tab closes: every view lets go of the page model before the registry drops it.
    property bool released: false
    property var thisModel: released || isStartPage || thisFilePath === ""
                            ? undefined : modelController.getModel(thisFilePath)
    property bool isActiveView: false
    property bool isStartPage: true
    property bool isEdit: false
    property bool isAddTextModeEnabled: false
    readonly property Item contentView: documentLoader.item
    // A hidden tab lets its document view go; what the view showed (scroll position, zoom, panels)
    // is kept here and the view made anew from it when the tab is shown again.
    property var viewState: null

    signal contentViewOpened()
    signal startPageOpened()
    signal changeSideBarState(var state)

    function release() {
        isActiveView = false
        released = true
        updateDocumentView()
    }

    function updateDocumentView() {
        var shown = isActiveView && !isStartPage && !released
        if (shown === documentLoader.active)
            return
        if (!shown)
            viewState = documentLoader.item.captureViewState()
        documentLoader.active = shown
    }

    function announce() {
        mainMenu.tabShown(rootLayout)
        if (isStartPage) {
            startPageOpened()
            applicationController.setCurrentDocumentTitle("")
        } else {
            contentViewOpened()
            applicationController.setCurrentDocumentTitle(fileUtils.getFileName(thisFilePath))
        }
    }

    anchors.fill: parent

    onIsEditChanged: {
        if (isEdit)
            return
        isAddTextModeEnabled = false
        if (thisModel)
            thisModel.applyChangesToPdf()
        changeSideBarState(CommonConstants.sideBarStates.Disabled)
    }
    onIsAddTextModeEnabledChanged: changeSideBarState(isAddTextModeEnabled
                                                      ? CommonConstants.sideBarStates.TextSideBar
                                                      : CommonConstants.sideBarStates.Disabled)
    onIsActiveViewChanged: {
        updateDocumentView()
        if (isActiveView)
            announce()
    }
    onIsStartPageChanged: {
        updateDocumentView()
        if (isActiveView)
            announce()
    }
    onThisModelChanged: {
        if (isActiveView && !isStartPage)
            applicationController.setCurrentDocumentTitle(fileUtils.getFileName(thisFilePath))
    }

    Rectangle {
        anchors.fill: parent
        color: "#f8f8f8"

        Loader {
            id: startPageLoader
            anchors.fill: parent
            active: rootLayout.isStartPage
            source: "qrc:/startPage/StartPage.qml"
        }

        Loader {
            id: documentLoader
            anchors.fill: parent
            active: false
            sourceComponent: ContentView {
                isActive: rootLayout.isActiveView
            }
            onLoaded: {
                if (rootLayout.viewState)
                    item.restoreViewState(rootLayout.viewState)
            }
        }
    }
}
