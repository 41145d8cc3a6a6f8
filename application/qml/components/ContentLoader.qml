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
    // The view is made a little at a time between frames, so the window goes on answering while
    // a tab opens. What it is asked to do meanwhile waits here, in order, each a function of it.
    property var requestsWhenMade: []
    readonly property bool viewBeingMade: isActiveView && !isStartPage && !released && !contentView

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
        // A view still being made has nothing to keep yet.
        if (!shown && contentView)
            viewState = contentView.captureViewState()
        documentLoader.active = shown
    }

    function announce() {
        mainMenu.tabShown(rootLayout)
        if (isStartPage) {
            startPageOpened()
            applicationController.setCurrentDocumentTitle("")
        } else {
            // Told again, with the view, once it is made.
            if (contentView)
                contentViewOpened()
            applicationController.setCurrentDocumentTitle(fileUtils.getFileName(thisFilePath))
        }
    }

    function whenMade(request) {
        if (contentView)
            request(contentView)
        else
            requestsWhenMade.push(request)
    }

    function fitWidth() {
        whenMade(function(view) {
            view.applyFit(CommonConstants.previewSizeModes.FitToWidth, view.fitToWidth)
        })
    }

    // Hands the view what it was asked to do while it was being made.
    function viewMade() {
        var view = contentView
        if (viewState)
            view.restoreViewState(viewState)
        var requests = requestsWhenMade
        requestsWhenMade = []
        for (var i = 0; i < requests.length; ++i)
            requests[i](view)
        if (isActiveView)
            announce()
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

    Connections {
        target: modelController
        function onFitToWidth() {
            if (rootLayout.isActiveView && !rootLayout.isStartPage)
                rootLayout.fitWidth()
        }
    }
    // Once made, the view follows these requests itself (ContentView.qml, PreviewArea.qml).
    Connections {
        target: rootLayout.viewBeingMade ? rootLayout.thisModel || null : null
        ignoreUnknownSignals: true
        function onShowDestination(page, x, y) {
            rootLayout.whenMade(function(view) {
                if (view.pagesView)
                    view.pagesView.showDestination(page, x, y, 0)
            })
        }
    }
    // A search answered while the tab is hidden brings its count, not its pages: the tab comes
    // back as the user left it.
    Connections {
        target: rootLayout.contentView || !rootLayout.viewState ? null : rootLayout.thisModel || null
        ignoreUnknownSignals: true
        function onSetSearchResultsCount(count) { rootLayout.viewState.searchMatches = count }
    }
    Connections {
        target: rootLayout.viewBeingMade ? modelController : null
        function onSwitchToFSP() {
            rootLayout.whenMade(function(view) {
                view.setPreviewState(CommonConstants.previewStates.FSP)
            })
        }
        function onSelectChanged(fromIndex, pagesCount) {
            rootLayout.whenMade(function(view) { view.selectPages(fromIndex, pagesCount) })
        }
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
            asynchronous: true
            // Shown whole: a view in the making neither flashes its first page nor takes clicks.
            visible: status === Loader.Ready
            sourceComponent: ContentView {
                isActive: rootLayout.isActiveView
            }
            onLoaded: rootLayout.viewMade()
        }
    }
}
