import QtQuick 2.15
import QtQuick.Controls 1.4
import "../styles"

// Right click in the editor of a text object; acts on the input itself.
Menu {
    id: menu

    property Item input

    objectName: "textInputContextMenu"

    // Cut and paste change the text while the open menu holds the focus, so the input's own
    // typing path does not see them.
    signal textEdited()

    function tr(text) {
        return qsTr(text) + localizationController.localeChanged
    }

    style: ContextMenuStyleCustom {}

    MenuItem {
        objectName: "copyTextInputContextMenu"
        text: menu.tr(QT_TR_NOOP("Copy"))
        enabled: menu.input.selectedText.length > 0
        onTriggered: menu.input.copy()
    }
    MenuItem {
        objectName: "cutTextInputContextMenu"
        text: menu.tr(QT_TR_NOOP("Cut"))
        enabled: menu.input.selectedText.length > 0
        onTriggered: {
            menu.input.cut()
            menu.textEdited()
        }
    }
    MenuItem {
        objectName: "pasteTextInputContextMenu"
        text: menu.tr(QT_TR_NOOP("Paste"))
        enabled: menu.input.canPaste
        onTriggered: {
            menu.input.paste()
            menu.textEdited()
        }
    }
}
