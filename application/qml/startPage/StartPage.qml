import QtQuick 2.15
import "qrc:/components/commonElements"
import "qrc:/components/js/StartPageLayout.js" as Layout

// What a tab without a document shows: the recent files on the left and, centred, the drop
// zone and the large buttons. Files dropped anywhere on it are opened.
Rectangle {
    id: startPage
    objectName: "StartPage"

    // The layout follows the window's size, not the tab's.
    property real windowWidth: applicationRoot.width
    property real windowHeight: applicationRoot.height

    function tellMenuBar() {
        if (typeof mainMenu === "undefined" || !mainMenu)
            return
        mainMenu.isStartPageOpened = true
        mainMenu.isAnyPageSelected = false
        mainMenu.areAllPagesSelected = false
    }

    color: "white"

    Connections {
        target: typeof rootLayout !== "undefined" ? rootLayout : null
        ignoreUnknownSignals: true
        function onStartPageOpened() { startPage.tellMenuBar() }
    }

    FileDropArea {
        objectName: "startPageDropArea"
        anchors.fill: parent
    }

    RecentFilesColumn {
        objectName: "recentFilesColumn"
        visible: Layout.isRecentColumnShown(startPage.windowWidth)
        width: Layout.recentColumnWidth(startPage.windowWidth)
        height: 800
    }

    StartPageCentralArea {
        objectName: "startPageCentralArea"
        x: (startPage.width - width) / 2 + Layout.centralShift(startPage.windowWidth)
        windowWidth: startPage.windowWidth
        windowHeight: startPage.windowHeight
    }
}
