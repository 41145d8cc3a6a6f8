import QtQuick 2.15
import "../js/FontRules.js" as FontRules

// Font family, style and size of the selected text object.
Item {
    id: element

    property var platformFamilies: FontRules.families(Qt.platform.os === "osx")
    property var families: platformFamilies
    property var styles: FontRules.stylesFor(families[1])
    property var sizes: FontRules.defaultSizes.slice()
    // Set while the lists follow the model, so that they do not write back one by one.
    property bool following: false
    // The size of the text shown last, unrounded: choosing its entry keeps it exactly.
    property real shownSize: -1

    function tr(text) { return qsTr(text) + localizationController.localeChanged }
    function styleText(name) {
        switch (name) {
        case "Bold": return tr(QT_TR_NOOP("Bold"))
        case "Italic": return tr(QT_TR_NOOP("Italic"))
        case "Bold Italic": return tr(QT_TR_NOOP("Bold Italic"))
        default: return tr(QT_TR_NOOP("Regular"))
        }
    }
    function styleTexts() { return styles.map(styleText) }

    function getFontFamily() { return families[familyList.currentIndex] }
    function getFontStyle() { return styles[Math.max(0, styleList.currentIndex)] }
    function getFontPointSizeF() {
        var listed = parseFloat(sizes[sizeList.currentIndex])
        return Math.round(shownSize * 100) / 100 === listed ? shownSize : listed
    }

    function applyFont() {
        if (following)
            return
        var view = contentView.pagesView
        var item = view && view.selectedPageObject ? view.selectedPageObject.parent : null
        if (item && item.objectName === "TextTransformItem")
            item.setFont(getFontFamily(), getFontStyle(), getFontPointSizeF())
    }

    // The page model reports the font of a text just lifted from the page. Showing it changes
    // nothing: the text keeps its font until the user picks another family, style or size.
    function showFont(fontName, isBold, isItalic, fontSizeF) {
        following = true
        families = FontRules.withFamily(platformFamilies, fontName)
        familyList.currentIndex = FontRules.familyIndex(families, fontName)
        styles = FontRules.stylesFor(getFontFamily())
        styleList.currentIndex = Math.max(0, styles.indexOf(FontRules.styleName(isBold, isItalic)))
        shownSize = fontSizeF
        var sized = FontRules.withSize(sizes, fontSizeF)
        sizes = sized.sizes
        sizeList.currentIndex = sized.index
        following = false
    }

    Connections {
        target: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null
        ignoreUnknownSignals: true
        function onSetFont(fontName, isBold, isItalic, fontSizeF) {
            element.showFont(fontName, isBold, isItalic, fontSizeF)
        }
    }
    Connections {
        target: applicationController
        ignoreUnknownSignals: true
        function onCurrentLocaleIndexChanged() { styleList.model = element.styleTexts() }
    }

    Text {
        x: 16
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: element.tr(QT_TR_NOOP("Font:"))
        color: "white"
        font.pixelSize: 12
    }
    Column {
        x: 16
        y: 36
        spacing: 16

        FontComboBox {
            id: familyList
            objectName: "fontFamilyList"
            model: element.families
            currentIndex: 1
            onActivated: {
                element.styles = FontRules.stylesFor(element.getFontFamily())
                element.applyFont()
            }
        }
        FontComboBox {
            id: styleList
            objectName: "fontStyleList"
            model: element.styleTexts()
            onActivated: element.applyFont()
        }
        FontComboBox {
            id: sizeList
            objectName: "fontSizeList"
            width: 64
            model: element.sizes
            currentIndex: element.sizes.indexOf("12")
            onActivated: element.applyFont()
        }
    }
}
