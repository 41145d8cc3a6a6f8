.pragma library
.import "StringUtils.js" as StringUtils

// Dropped URLs that may be opened: local files with a supported extension.
function openableUrls(urls) {
    var result = []
    for (var i = 0; i < urls.length; ++i) {
        var url = String(urls[i])
        var name = url.substring(url.lastIndexOf("/") + 1)
        var dot = name.lastIndexOf(".")
        if (StringUtils.isLocalFileUrl(url) && dot > 0
                && StringUtils.isExtensionSupported(name.substring(dot + 1)))
            result.push(url)
    }
    return result
}
