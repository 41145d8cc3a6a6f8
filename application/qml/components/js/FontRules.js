.pragma library

var styleNames = ["Regular", "Bold", "Italic", "Bold Italic"]
var defaultSizes = ["6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                    "30", "36", "48"]

function families(isMac) {
    return ["Times New Roman", isMac ? "Helvetica" : "Arial", "Courier New"]
}

// Symbol fonts come in one style only.
function stylesFor(family) {
    return family === "ZapfDingbats" || family === "Symbol" ? ["Regular"] : styleNames.slice()
}

function styleName(isBold, isItalic) {
    if (isBold && isItalic)
        return "Bold Italic"
    if (isBold)
        return "Bold"
    return isItalic ? "Italic" : "Regular"
}

function familyIndex(list, name) {
    return Math.max(0, list.indexOf(name))
}

// The family list with `family` in it: a family the list does not hold (one a document embeds,
// say) is added at its end, so that the list shows the text's real family.
function withFamily(list, family) {
    var all = list.slice()
    if (family && all.indexOf(family) < 0)
        all.push(family)
    return all
}

// The size list holding size (rounded to two decimals) and the index to choose in it: an equal
// entry, else the size inserted before the first larger one, or appended.
function withSize(sizes, size) {
    var rounded = Math.round(size * 100) / 100
    var list = sizes.slice()
    for (var i = 0; i < list.length; ++i) {
        var value = parseFloat(list[i])
        if (value === rounded)
            return { sizes: list, index: i }
        if (value > rounded) {
            list.splice(i, 0, String(rounded))
            return { sizes: list, index: i }
        }
    }
    list.push(String(rounded))
    return { sizes: list, index: list.length - 1 }
}
