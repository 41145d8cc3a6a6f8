import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"

// Right click on a tab. The tab is named by its index: every start page has the same title.
Menu {
    id: menu

    property int tabIndex: -1
    readonly property bool severalTabs: mainWindow.count > 1

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        objectName: "closeTabContextMenu"
        text: menu.tr(QT_TR_NOOP("Close tab"))
        enabled: menu.severalTabs || !mainWindow.isStartPageAt(menu.tabIndex)
        onTriggered: mainWindow.closeTabAt(menu.tabIndex)
    }
    MenuItem {
        objectName: "closeAllTabsContextMenu"
        text: menu.tr(QT_TR_NOOP("Close all tabs"))
        enabled: menu.severalTabs
        onTriggered: mainWindow.closeAllTabs()
    }
    MenuItem {
        objectName: "closeOtherTabsContextMenu"
        text: menu.tr(QT_TR_NOOP("Close other tabs"))
        enabled: menu.severalTabs
        onTriggered: mainWindow.closeAllOthersTabs(menu.tabIndex)
    }
}
