.pragma library

var previewAreaWidth = 220
var hidePreviewButtonWidth = 16
var footerHeight = 24

var previewStates = { Original: 0, WithoutPreview: 1, FSP: 2 }
var sideBarStates = { Disabled: 0, TextSideBar: 1, SearchSideBar: 2 }
var previewSizeModes = { ActualSize: 0, FitToWidth: 1, FitToHeight: 2, FreeSize: 3 }
var pageActionFrom = {
    ContextPreview: "CONTEXT_PREVIEW",
    ContextFSP: "CONTEXT_FSP",
    Sidebar: "SIDEBAR",
    MainMenu: "MENU"
}
var resizeAction = {
    RightTop: { basePoint: "rightTop", direction: 1 },
    LeftTop: { basePoint: "leftTop", direction: -1 },
    RightBottom: { basePoint: "rightBottom", direction: 1 },
    LeftBottom: { basePoint: "leftBottom", direction: -1 }
}
var controlAvailableTypes = { visible: 0, enabled: 1 }

var previewCellHeight = 194
var previewCellWidth = 178
var previewBiggerSize = 162
var previewSmallerSize = 116
var contentScrollWidth = 19
var maxTabCount = 20
var mergeWindowWidth = 836
var mergeWindowHeight = 560
var convertWindowWidth = 838
var convertWindowHeight = 562
var rectangleHandlerSize = 10
var rotateHandlerSize = 12
var mouseAreaCensorityCorrecting = 6
var resizerMargin = -7
var toolbarTextButtonWidth = 122
var toolbarTextButtonHeight = 28
var toolbarButtonWidth = 28
var toolbarButtonHeight = 28
var toolbarIconWidth = 28
var toolbarIconHeight = 28
var toolbarCloseButtonWidth = 17
var toolbarCloseButtonHeight = 17
var toolbarActiveSearchButtonWidth = 154
var subToolbarTextAndSignButtonWidth = 97
var subToolbarTextAndSignButtonHeight = 24
var subToolbarImageButtonWidth = 130
var subToolbarImageButtonHeight = 24
var subToolbarIconWidth = 24
var subToolbarIconHeight = 24
var pagesViewToolbarTopMargin = 28
var spaceBetweenButtons = 8
var buttonTextLeftMargin = 12
// The interface's faces ship with macOS and Windows; elsewhere DejaVu Sans, the closest face
// installed there, stands in for each of them.
function fontOn(os, family) {
    return os === "osx" || os === "windows" ? family : "DejaVu Sans"
}
var platformSpecificFont = fontOn(Qt.platform.os,
                                  Qt.platform.os === "osx" ? "Open Sans" : "Lucida Sans Unicode Regular")
var dialogFont = fontOn(Qt.platform.os, "Verdana")
var toolTipFont = fontOn(Qt.platform.os, "Lucida Sans Unicode Regular")
var comboBoxFont = fontOn(Qt.platform.os, "Tahoma")
var storageType = { Disk: 0, Memory: 0 }

var unknownPageObject = 0
var textPageObject = 1
var pathPageObject = 2
var imagePageObject = 3
var shadingPageObject = 4

var hoverIndent = 6

var convertFormatsNamesMap = [
    { name: "PDF", extensions: ["pdf"] },
    { name: "Word", extensions: ["doc", "docx"] },
    { name: "Excel", extensions: ["xls", "xlsx"] },
    { name: "PPT", extensions: ["ppt", "pptx"] },
    { name: "JPEG, PNG, BMP", extensions: ["jpg", "jpeg", "png", "bmp"] },
    { name: "EPUB", extensions: ["epub"] },
    { name: "HTML", extensions: ["html"] },
    { name: "TXT", extensions: ["txt"] },
    { name: "DJVU", extensions: ["djvu", "djv"] },
    { name: "Different formats", extensions: [] }
]

var convertToSupportedFormats = {
    "PDF": ["Word", "JPEG", "PNG", "BMP", "EPUB", "HTML", "TXT"],
    "Word": ["PDF"],
    "Excel": ["PDF"],
    "PPT": ["PDF"],
    "JPEG, PNG, BMP": ["PDF"],
    "EPUB": ["PDF"],
    "HTML": ["PDF"],
    "TXT": ["PDF"],
    "DJVU": ["PDF"],
    "Different formats": ["PDF"]
}

var convertFromSupportedFormats = {
    "PDF": ["Word", "Excel", "PPT", "JPEG, PNG, BMP", "EPUB", "HTML", "TXT", "DJVU",
            "Different formats"],
    "Word": ["PDF"],
    "JPEG": ["PDF"],
    "PNG": ["PDF"],
    "BMP": ["PDF"],
    "EPUB": ["PDF"],
    "HTML": ["PDF"],
    "TXT": ["PDF"]
}
