import QtQml 2.15
import QtQml.Models 2.15

// The recent-files list: rows with docName and docUrl; unused rows have an empty name.
ListModel {
    readonly property bool recentFilesEmpty: fileCount === 0
    property int fileCount: 0

    function setFiles(urls) {
        clear()
        for (var i = 0; i < urls.length; ++i)
            append({ docName: urls[i].substring(urls[i].lastIndexOf("/") + 1), docUrl: urls[i] })
        append({ docName: "", docUrl: "" })
        fileCount = urls.length
    }
}
