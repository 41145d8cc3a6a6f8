import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"
import "../js/StatisticsHelper.js" as StatisticsHelper

// Right click on selected page text. Closes when the page view scrolls (hideTextMenu). Made from
// the page view, it finds the view by its id.
Menu {
    id: menu

    property var view: typeof pagesView !== "undefined" ? pagesView : null
    property var pageModel: view ? view.pageModel : null

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        objectName: "copyTextContextMenu"
        text: menu.tr(QT_TR_NOOP("Copy"))
        enabled: !!menu.pageModel && !menu.pageModel.isCopyTextAndGraphicsProtected()
        onTriggered: {
            menu.pageModel.copySelectedTextToClipboard()
            StatisticsHelper.trackCopyTextByContextMenu()
        }
    }
    MenuSeparator {}

    property Connections viewConnections: Connections {
        target: menu.view
        ignoreUnknownSignals: true
        function onHideTextMenu() { menu.__dismissMenu() }
    }
}
