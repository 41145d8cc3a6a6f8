import QtQuick 2.15
import "../commonElements"
import "../js/CommonConstants.js" as CommonConstants

// The right-hand side bar: font controls while adding or editing text, search results while
// searching.
Rectangle {
    id: sideBar

    property int matchCount: -1
    readonly property var states: CommonConstants.sideBarStates
    readonly property var pageModel: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null

    function getFontFamily() { return textElement.getFontFamily() }
    function getFontStyle() { return textElement.getFontStyle() }
    function getFontPointSizeF() { return textElement.getFontPointSizeF() }

    width: 170
    color: "#455d7c"

    // The count belongs to the search: it goes when the search is closed, not while the bar is
    // out of sight (a hidden tab, the full-screen thumbnails).
    Connections {
        target: contentView
        function onSideBarStateChanged() {
            if (contentView.sideBarState !== sideBar.states.SearchSideBar)
                sideBar.matchCount = -1
        }
    }

    Connections {
        target: sideBar.pageModel
        ignoreUnknownSignals: true
        function onSetSearchResultsCount(count) { sideBar.matchCount = count }
    }

    TextSideBarElement {
        id: textElement
        anchors.fill: parent
        visible: contentView.sideBarState === sideBar.states.TextSideBar
    }

    Item {
        id: searchElement
        anchors.fill: parent
        visible: contentView.sideBarState === sideBar.states.SearchSideBar

        StyledButton {
            id: upArrow
            objectName: "searchPreviousButton"
            x: 8
            y: 6
            width: 24
            height: 24
            resSource: "searchArrowUp"
            onClicked: sideBar.pageModel.goToPreviousSearchResult()
        }
        StyledButton {
            id: downArrow
            objectName: "searchNextButton"
            x: upArrow.x + upArrow.width + 8
            y: 6
            width: 24
            height: 24
            resSource: "searchArrowDown"
            onClicked: sideBar.pageModel.goToNextSearchResult()
        }
        Text {
            objectName: "searchMatchCount"
            x: downArrow.x + downArrow.width + 8
            anchors.verticalCenter: downArrow.verticalCenter
            visible: sideBar.matchCount !== -1
            text: qsTr("Find: ") + localizationController.localeChanged + sideBar.matchCount
            color: "white"
            font.pixelSize: 12
        }
    }
}
