.pragma library
.import "CommonConstants.js" as CommonConstants

function removePercent(text) {
    return parseInt(String(text).replace("%", ""), 10)
}

function addPercent(text) {
    var value = String(text)
    return value.indexOf("%") >= 0 ? value : value + "%"
}

function isExtensionSupported(ext) {
    return ["pdf", "png", "jpg", "jpeg", "bmp"].indexOf(String(ext).toLowerCase()) >= 0
}

function getNameFromExtension(ext) {
    var lower = String(ext).toLowerCase()
    var found = ""
    var groups = CommonConstants.convertFormatsNamesMap
    for (var i = 0; i < groups.length; ++i) {
        if (groups[i].extensions.indexOf(lower) >= 0)
            found = groups[i].name
    }
    return found
}

function isExtensionSupportedToConvert(ext) {
    return getNameFromExtension(ext) !== ""
}

// Only local files may reach the document model; anything else is dropped.
function isLocalFileUrl(url) {
    return String(url).indexOf("file:///") === 0
}

// The local path of a file URL as a message shows it; other URLs as they are.
function localPathOf(url) {
    var text = String(url)
    return isLocalFileUrl(text) ? decodeURIComponent(text.substring(7)) : text
}

function localFileUrls(urls) {
    var result = []
    for (var i = 0; i < urls.length; ++i) {
        if (isLocalFileUrl(urls[i]))
            result.push(urls[i])
    }
    return result
}
