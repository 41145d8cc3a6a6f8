.pragma library
.import "CommonConstants.js" as CommonConstants
.import "StringUtils.js" as StringUtils

// Rules of the conversion window's format lists and file list, kept free of items so that
// tests can read them as tables.

var differentFormats = "Different formats"

// The source names of the source list, in their order.
function sourceNames() {
    return Object.keys(CommonConstants.convertToSupportedFormats)
}

// Targets offered for a source name; every target for an empty one.
function targetsForSource(source) {
    var table = CommonConstants.convertFromSupportedFormats
    var targets = Object.keys(table)
    if (String(source) === "")
        return targets
    return targets.filter(function(target) { return table[target].indexOf(source) >= 0 })
}

// The format name of a file URL, or "" when the conversion cannot take it.
function formatNameOf(url) {
    var text = String(url)
    var name = text.substring(text.lastIndexOf("/") + 1)
    var dot = name.lastIndexOf(".")
    return dot < 0 ? "" : StringUtils.getNameFromExtension(name.substring(dot + 1))
}

// Local files the conversion can take; anything else is skipped.
function convertibleUrls(urls) {
    return StringUtils.localFileUrls(urls).filter(function(url) {
        return formatNameOf(url) !== ""
    })
}

function acceptsDrop(urls) {
    return !!urls && convertibleUrls(urls).length > 0
}

function distinctFormatNames(urls) {
    var names = []
    for (var i = 0; i < urls.length; ++i) {
        var name = formatNameOf(urls[i])
        if (name !== "" && names.indexOf(name) < 0)
            names.push(name)
    }
    return names
}

// What the format lists show after the file list changed: "" for the start state, else the
// source name both lists are set from; null leaves them as they are.
function sourceForFiles(urls, currentSource) {
    var names = distinctFormatNames(urls)
    if (names.length === 0)
        return ""
    if (names.length > 1)
        return differentFormats
    if (currentSource === "")
        return names[0]
    return currentSource === names[0] ? null : differentFormats
}

// The source a chosen target implies; null keeps the source.
function sourceForTarget(target, currentSource) {
    if (target !== "PDF")
        return "PDF"
    return currentSource === "PDF" ? differentFormats : null
}
