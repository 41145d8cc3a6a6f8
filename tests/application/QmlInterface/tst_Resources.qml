import QtQuick 2.15
import QtTest 1.15

// Every image the window's own files ask for exists at both resolutions.
TestCase {
    id: test
    name: "Resources"

    function expand(name, states) {
        return states.map(function(state) { return name + "_" + state })
    }

    function test_imagesExist_data() {
        var button = ["normal", "hover", "pressed", "disabled"]
        var scroll = ["normal", "hover", "pressed"]
        var names = ["info", "lock", "menuCheck", "menuSubmenu", "menuSubmenu_disabled",
                     "tab_active", "tab_inactive", "beamCursor", "rotateCursor", "handCursor",
                     "dragCursor"]
                .concat(expand("close_tab", button), expand("new_tab", button),
                        expand("save", button), expand("fitWidth", button.concat(["active"])),
                        expand("scrollLeft", scroll), expand("scrollUp", scroll),
                        expand("scrollRight", scroll), expand("scrollDown", scroll),
                        expand("searchButtonDisabled", button), ["searchButtonEnabled_normal",
                        "editModeHighlight_normal"], expand("zoomPartition", ["normal", "hover"]),
                        expand("zoomComboBoxDropDown", ["normal", "hover"]),
                        expand("combo-box", scroll), expand("searchArrowUp", button),
                        expand("addTextModeEnabled", button.concat(["active"])),
                        expand("createFile", ["normal"]), expand("editFile", ["normal"]),
                        expand("mergeFile", ["normal"]), expand("convertFile", ["normal"]),
                        ["convertWindowLine", "convertWindowBorder_normal", "convertWindowCheckBox",
                         "convertWindowCheckBoxChecked", "convertWindowFinishedIcon",
                         "convertWindowComboCheck_pressed", "merge-window-border",
                         "merge-drag-n-drop-image"],
                        expand("convertWindowComboBlock", scroll),
                        expand("convertWindowComboDropdown", scroll),
                        expand("convertWindowBlueButton", button),
                        expand("convertWindowWhiteButton", button),
                        expand("convertWindowDeleteItemButton", button),
                        expand("convertWindowCloseWindowButton", button),
                        expand("mergeAddFiles", button), expand("mergeCombineFiles", button),
                        expand("mergeRemoveFile", button), expand("mergeCloseWindow", button))
        var rows = []
        for (var i = 0; i < names.length; ++i) {
            rows.push({ tag: names[i], file: "qrc:/res/" + names[i] + ".png" })
            rows.push({ tag: names[i] + "@2x", file: "qrc:/res/" + names[i] + "@2x.png" })
        }
        return rows
    }
    function test_imagesExist(data) {
        var image = Qt.createQmlObject("import QtQuick 2.15; Image {}", test)
        image.source = data.file
        compare(image.status, Image.Ready)
        verify(image.sourceSize.width > 0)
        image.destroy()
    }

    function test_twinIsTwiceAsLarge() {
        var small = Qt.createQmlObject("import QtQuick 2.15; Image { source: \"qrc:/res/close_tab_normal.png\" }", test)
        var large = Qt.createQmlObject("import QtQuick 2.15; Image { source: \"qrc:/res/close_tab_normal@2x.png\" }", test)
        compare(large.sourceSize.width, 2 * small.sourceSize.width)
        compare(large.sourceSize.height, 2 * small.sourceSize.height)
    }
}
