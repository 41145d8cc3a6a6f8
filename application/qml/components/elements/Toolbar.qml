import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants
import "../js/SaveHelper.js" as SaveHelper
import "../js/StatisticsHelper.js" as StatisticsHelper
import "../js/ToolbarLayout.js" as ToolbarLayout

// The document view's main toolbar: saving, printing, rotation, thumbnails, edit mode, page
// navigation, full screen, zoom and search. User actions run before their usage reports.
Rectangle {
    id: mainToolbar

    property alias currentPage: navigator.currentPage
    property alias pagesCount: navigator.pagesCount
    property bool activeSearch: false

    readonly property var pageModel: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null
    readonly property bool isFsp: contentView.previewState === CommonConstants.previewStates.FSP
    readonly property bool searchOpen: activeSearch && !isFsp
    readonly property bool editButtonShown: isShownByCustomization("editButtonToolbar")
    readonly property int windowWidth: applicationRoot.width
    readonly property bool isFullscreenAndZoomHide: ToolbarLayout.isFullscreenAndZoomHide(
        windowWidth, searchOpen, editButtonShown)
    readonly property bool isPageCounterVisible: ToolbarLayout.isPageCounterVisible(
        windowWidth, searchOpen, editButtonShown, isFsp)
    readonly property bool isTextInButtonsHide: ToolbarLayout.isTextInButtonsHide(
        windowWidth, searchOpen, editButtonShown, isFsp)

    readonly property bool hasChanges: pageModel ? pageModel.hasChanges : false
    readonly property bool editProtected: pageModel ? pageModel.isEditContentProtected() : false
    readonly property bool pagesProtected: pageModel ? pageModel.isEditPagesProtected() : false
    readonly property bool printProtected: pageModel ? pageModel.isPrintProtected() : false
    readonly property alias zoomItem: zoom
    property alias searchText: searchField.text

    signal changeFSPState()
    signal gotoNextPage()
    signal gotoPreviousPage()
    signal gotoRequestedPage(int index)
    signal enterFullscreenMode()
    signal rotateLeft()
    signal rotateRight()

    function tr(text) { return qsTr(text) + localizationController.localeChanged }
    function shortcut(key) { return " (" + guiController.getShortcutText(key) + ")" }
    function isShownByCustomization(name) {
        return customizationManager.getAvailable(name, CommonConstants.controlAvailableTypes.visible)
    }
    function editText(text) {
        return editProtected ? tr(QT_TR_NOOP("File is protected from edit")) : text
    }

    function openSearchSideBar(source) {
        contentView.setSideBarState(CommonConstants.sideBarStates.SearchSideBar)
        StatisticsHelper.trackShowSearch(source)
    }
    function changeEditMode() {
        if (contentView.pagesView)
            contentView.pagesView.deselectObjects()
        contentView.focusPages()
        rootLayout.isEdit = !rootLayout.isEdit
    }
    function getEditButtonWidth() {
        return ToolbarLayout.editButtonWidth(isTextInButtonsHide, localizationController.currentLocale)
    }
    function fileProtectedError(source) { contentView.fileProtectedError(source) }

    function save(asNewFile) {
        if (editProtected) {
            fileProtectedError("SAVE")
            return
        }
        contentView.focusPages()
        var options = SaveHelper.saveOptions.withDialog()
        if (asNewFile)
            SaveHelper.onSaveAs(options)
        else
            SaveHelper.onSave(options)
        statisticsController.trackSaveClicked("TOOLBAR")
    }
    function printDocument() {
        if (printProtected) {
            fileProtectedError("PRINT")
            return
        }
        contentView.focusPages()
        modelController.printDocument("TOOLBAR")
    }
    function search(text) {
        if (!pageModel)
            return
        pageModel.searchText(contentView.pagesView ? contentView.pagesView.currentIndex : 0, text)
        StatisticsHelper.trackSearchRequest(text.length)
    }

    height: 44
    color: "#262D3B"

    Connections {
        target: contentView.pagesView
        ignoreUnknownSignals: true
        function onHighlightEditButton() { editHighlight.run() }
    }

    Item {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.topMargin: 5
        anchors.bottomMargin: 3

        ToolbarButton {
            id: saveButton
            objectName: "saveButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            visible: mainToolbar.isShownByCustomization(objectName)
            // Greyed while a save runs: that is how the window shows it saves.
            buttonEnabled: (mainToolbar.hasChanges || mainToolbar.editProtected)
                           && !modelController.saving
            fakeDisabled: mainToolbar.editProtected
            resSource: "save"
            text: mainToolbar.editText(mainToolbar.tr(QT_TR_NOOP("Save"))
                                       + mainToolbar.shortcut(StandardKey.Save))
            onClicked: mainToolbar.save(false)
        }
        ToolbarButton {
            id: saveAsButton
            objectName: "saveAsButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: saveButton.visible ? saveButton.width + CommonConstants.spaceBetweenButtons : 0
            visible: mainToolbar.isShownByCustomization(objectName)
            buttonEnabled: saveButton.buttonEnabled
            fakeDisabled: mainToolbar.editProtected
            resSource: "save"
            text: mainToolbar.editText(mainToolbar.tr(QT_TR_NOOP("Save as"))
                                       + mainToolbar.shortcut("Ctrl+Shift+S"))
            onClicked: mainToolbar.save(true)
        }
        ToolbarButton {
            id: printButton
            objectName: "printButtonToolbar"
            readonly property int slotEnd: saveAsButton.visible ? saveAsButton.x + saveAsButton.width
                                           : saveButton.visible ? saveButton.width : 0
            anchors.verticalCenter: parent.verticalCenter
            x: slotEnd > 0 ? slotEnd + CommonConstants.spaceBetweenButtons : 0
            fakeDisabled: mainToolbar.printProtected
            resSource: "print"
            text: mainToolbar.printProtected
                  ? mainToolbar.tr(QT_TR_NOOP("File is protected from print"))
                  : mainToolbar.tr(QT_TR_NOOP("Print")) + mainToolbar.shortcut(StandardKey.Print)
            onClicked: mainToolbar.printDocument()
        }
        ToolbarButton {
            id: turnLeftButton
            objectName: "turnLeftButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: printButton.x + printButton.width + 16
            visible: mainToolbar.isShownByCustomization(objectName)
            buttonEnabled: !mainToolbar.editProtected
            resSource: "turnLeft"
            text: mainToolbar.editText(mainToolbar.tr(QT_TR_NOOP("TurnLeft")))
            onClicked: {
                contentView.focusPages()
                mainToolbar.rotateLeft()
            }
        }
        ToolbarButton {
            id: turnRightButton
            objectName: "turnRightButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: turnLeftButton.visible ? turnLeftButton.x + turnLeftButton.width
                                        + CommonConstants.spaceBetweenButtons
                                      : turnLeftButton.x
            visible: mainToolbar.isShownByCustomization(objectName)
            buttonEnabled: !mainToolbar.editProtected
            resSource: "turnRight"
            text: mainToolbar.editText(mainToolbar.tr(QT_TR_NOOP("TurnRight")))
            onClicked: {
                contentView.focusPages()
                mainToolbar.rotateRight()
            }
        }
        ToolbarButton {
            id: thumbnailsButton
            objectName: "thumbnailsButtonToolbar"
            readonly property string name: mainToolbar.isFsp ? mainToolbar.tr(QT_TR_NOOP("Back"))
                                                             : mainToolbar.tr(QT_TR_NOOP("Thumbnails"))
            anchors.verticalCenter: parent.verticalCenter
            x: (turnRightButton.visible ? turnRightButton.x + turnRightButton.width
                : turnLeftButton.visible ? turnLeftButton.x + turnLeftButton.width
                : printButton.x + printButton.width)
               + ToolbarLayout.thumbnailsGap(mainToolbar.windowWidth, mainToolbar.searchOpen,
                                             fullscreenButton.visible)
            width: mainToolbar.isTextInButtonsHide ? CommonConstants.toolbarButtonWidth
                                                   : CommonConstants.toolbarTextButtonWidth
            fakeDisabled: mainToolbar.pagesProtected
            resSource: mainToolbar.isFsp ? "backFromOrganizing" : "organizing"
            buttonText: mainToolbar.isTextInButtonsHide ? "" : name
            text: mainToolbar.pagesProtected ? mainToolbar.tr(QT_TR_NOOP("File is protected from edit"))
                                             : mainToolbar.isTextInButtonsHide ? name : ""
            onClicked: {
                if (mainToolbar.pagesProtected)
                    mainToolbar.fileProtectedError("MANAGE_PAGE")
                else
                    mainToolbar.changeFSPState()
            }
        }
        ToolbarButton {
            id: editButton
            objectName: "editButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: thumbnailsButton.x + thumbnailsButton.width + CommonConstants.spaceBetweenButtons
            width: mainToolbar.getEditButtonWidth()
            visible: mainToolbar.editButtonShown && !mainToolbar.isFsp
            buttonEnabled: !mainToolbar.isFsp
            fakeDisabled: mainToolbar.editProtected
            resSource: rootLayout.isEdit ? "editModeEnabled" : "editModeDisabled"
            buttonText: mainToolbar.isTextInButtonsHide ? "" : mainToolbar.tr(QT_TR_NOOP("Edit"))
            textColor: rootLayout.isEdit ? "#4C9EF6" : "#D5D7E0"
            text: mainToolbar.editProtected ? mainToolbar.tr(QT_TR_NOOP("File is protected from edit"))
                                            : mainToolbar.isTextInButtonsHide
                                              ? mainToolbar.tr(QT_TR_NOOP("Edit")) : ""
            onClicked: {
                if (mainToolbar.editProtected)
                    mainToolbar.fileProtectedError("EDIT")
                else
                    mainToolbar.changeEditMode()
            }

            EditButtonHighlight {
                id: editHighlight
                anchors.fill: parent
            }
        }

        // Search, zoom and full screen are laid out from the right edge.
        Item {
            id: searchSlot
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width - width - 16
            width: searchField.visible ? searchField.width : CommonConstants.toolbarButtonWidth
            height: CommonConstants.toolbarButtonHeight

            ToolbarButton {
                id: searchButton
                objectName: "searchButtonToolbar"
                visible: !mainToolbar.searchOpen && !mainToolbar.isFsp
                resSource: "searchButtonDisabled"
                text: mainToolbar.tr(QT_TR_NOOP("Search")) + mainToolbar.shortcut(StandardKey.Find)
                onClicked: mainToolbar.openSearchSideBar("TOOLBAR")
            }
            ToolTip {
                id: searchTip
                anchors.fill: searchField
                visible: searchField.visible
                text: mainToolbar.tr(QT_TR_NOOP("Input text for search!"))
            }
            SearchField {
                id: searchField
                objectName: "searchFieldToolbar"
                visible: mainToolbar.searchOpen
                // Once the user types, the hint would only cover the results below.
                onTextChanged: searchTip.stop()
                onVisibleChanged: searchTip.stop()
                onSearchRequested: {
                    searchTip.stop()
                    mainToolbar.search(text)
                }
                onCloseRequested: contentView.setSideBarState(CommonConstants.sideBarStates.Disabled)
            }
        }
        ZoomItem {
            id: zoom
            objectName: "zoomItemToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: searchSlot.x - width - 16
            visible: !mainToolbar.isFsp
            buttonsHidden: mainToolbar.isFullscreenAndZoomHide
            gap: ToolbarLayout.zoomGap(mainToolbar.windowWidth, mainToolbar.searchOpen)
        }
        ToolbarButton {
            id: fullscreenButton
            objectName: "fullscreenButtonToolbar"
            anchors.verticalCenter: parent.verticalCenter
            x: zoom.x - width - zoom.gap
            visible: !mainToolbar.isFsp && !mainToolbar.isFullscreenAndZoomHide
            resSource: "fullscreen"
            text: mainToolbar.tr(QT_TR_NOOP("Enter fullscreen"))
            onClicked: {
                mainToolbar.enterFullscreenMode()
                statisticsController.trackFullscreenOpened("TOOLBAR")
            }
        }
    }

    // Previous page, page number field, next page: centred unless that crowds the full-screen
    // button; centred in the thumbnail page. It moves right of the left buttons rather than cover
    // them, and stays hidden where there is no room at all.
    Row {
        id: pageCounter
        objectName: "pageCounterToolbar"
        readonly property real fullscreenX: row.x + fullscreenButton.x
        readonly property real leftButtonsEnd: row.x + (editButton.visible
                                                        ? editButton.x + editButton.width
                                                        : thumbnailsButton.x + thumbnailsButton.width)
        anchors.verticalCenter: row.verticalCenter
        readonly property real preferredX: mainToolbar.isFsp
                                           ? (mainToolbar.width - width) / 2
                                           : fullscreenX - width - ToolbarLayout.pageCounterRightMargin(
                                                 fullscreenX, mainToolbar.width, width)
        x: Math.max(preferredX, leftButtonsEnd + 16)
        spacing: 4
        visible: mainToolbar.isPageCounterVisible
                 && (mainToolbar.isFsp ? x === preferredX : x + width + 16 <= fullscreenX)

        ToolbarButton {
            objectName: "previousPageButtonToolbar"
            buttonEnabled: navigator.currentPage > 1
            resSource: "arrowUp"
            text: mainToolbar.tr(QT_TR_NOOP("Previous page"))
                  + mainToolbar.shortcut(StandardKey.MoveToPreviousChar)
            onClicked: {
                mainToolbar.gotoPreviousPage()
                statisticsController.trackTurnPage("PREVIOUS_PAGE")
            }
        }
        PageNavigator {
            id: navigator
            anchors.verticalCenter: parent.verticalCenter
            onPageRequested: {
                mainToolbar.gotoRequestedPage(parseInt(text, 10))
                statisticsController.trackChangePage()
            }
            onFocusReturned: contentView.focusPages()
        }
        ToolbarButton {
            objectName: "nextPageButtonToolbar"
            buttonEnabled: navigator.currentPage < navigator.pagesCount
            resSource: "arrowDown"
            text: mainToolbar.tr(QT_TR_NOOP("Next page"))
                  + mainToolbar.shortcut(StandardKey.MoveToNextChar)
            onClicked: {
                mainToolbar.gotoNextPage()
                statisticsController.trackTurnPage("NEXT_PAGE")
            }
        }
    }
}
