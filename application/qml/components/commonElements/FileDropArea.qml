import QtQuick 2.15
import "../js/FileDrop.js" as FileDrop

// Opens dropped documents in tabs. Only local files of a supported kind are taken.
DropArea {
    onEntered: {
        if (!drag.hasUrls || FileDrop.openableUrls(drag.urls).length === 0)
            drag.accepted = false
    }
    onDropped: {
        var urls = FileDrop.openableUrls(drop.urls)
        if (urls.length === 0)
            return
        guiLogsController.logDebug("Attempt to open " + urls.length + " files from: DROP")
        modelController.openDocuments({ urls: urls, method: "DROP" })
        drop.accept()
    }
}
