import QtQml 2.15

FakeRecorder {
    function getFileName(url) {
        var text = String(url)
        return text.substring(text.lastIndexOf("/") + 1)
    }
    function fileExtension(url) {
        var name = getFileName(url)
        var dot = name.lastIndexOf(".")
        return dot < 0 ? "" : name.substring(dot + 1)
    }
    // Kilobytes by URL; 12 for any other file.
    property var sizesInKb: ({})
    function getFileSizeInKb(url) {
        var size = sizesInKb[String(url)]
        return size === undefined ? 12 : size
    }
    function getDirectoryByFilePath(url) {
        var text = String(url)
        return text.substring(0, text.lastIndexOf("/"))
    }
    function openFilesInFileManager(urls) { record("openFilesInFileManager", arguments) }
}
