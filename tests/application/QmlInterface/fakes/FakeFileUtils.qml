import QtQml 2.15

QtObject {
    function getFileName(url) {
        var text = String(url)
        return text.substring(text.lastIndexOf("/") + 1)
    }
    function fileExtension(url) {
        var name = getFileName(url)
        var dot = name.lastIndexOf(".")
        return dot < 0 ? "" : name.substring(dot + 1)
    }
}
