import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "../js/FileDialogPresets.js" as FileDialogPresets

// The platform file dialog with the filter presets and the remembered folders.
FileDialog {
    id: dialog

    // Called with the chosen URL, or with the list of URLs when several files may be chosen;
    // URLs are passed as strings.
    property var onAcceptedHandler: null
    // The widget dialog only takes a folder while it is shown; before that it keeps the
    // working directory.
    property url startFolder: shortcuts.documents

    function setModeOpenFile() {
        selectExisting = true
        selectMultiple = false
    }
    function setModeOpenFiles() {
        selectExisting = true
        selectMultiple = true
    }
    function setModeSaveFile() {
        selectExisting = false
        selectMultiple = false
    }

    function saveDocumentsFolder(url) {
        settingsController.getFoldersSettings().setDocumentsFolder(url)
    }
    function saveImagesFolder(url) {
        settingsController.getFoldersSettings().setImagesFolder(url)
    }

    function applyPreset(name) {
        var preset = FileDialogPresets.presets[name]
        nameFilters = preset.filters.map(FileDialogPresets.qtNameFilter)
        selectedNameFilter = nameFilters[0]
        if (!selectExisting)
            defaultSuffix = FileDialogPresets.firstExtension(nameFilters[0])
        var folders = settingsController.getFoldersSettings()
        var remembered = preset.folder === "images" ? folders.getImagesFolder()
                                                    : folders.getDocumentsFolder()
        if (String(remembered) !== "")
            startFolder = remembered
    }

    function setPdfDocumentsSettings() { applyPreset("setPdfDocumentsSettings") }
    function setSaveAsImageFilesSettings() { applyPreset("setSaveAsImageFilesSettings") }
    function setAddImageFilesSettings() { applyPreset("setAddImageFilesSettings") }
    function setAllSupportedFormatsSettings() { applyPreset("setAllSupportedFormatsSettings") }
    function setWordDocumentsSettings() { applyPreset("setWordDocumentsSettings") }
    function setAddExcelFilesSettings() { applyPreset("setAddExcelFilesSettings") }
    function setAddPptFilesSettings() { applyPreset("setAddPptFilesSettings") }
    function setTxtDocumentsSettings() { applyPreset("setTxtDocumentsSettings") }
    function setHtmlDocumentsSettings() { applyPreset("setHtmlDocumentsSettings") }
    function setAddJpegImageFilesSettings() { applyPreset("setAddJpegImageFilesSettings") }
    function setAddPngImageFilesSettings() { applyPreset("setAddPngImageFilesSettings") }
    function setAddBmpImageFilesSettings() { applyPreset("setAddBmpImageFilesSettings") }
    function setAddEpubFilesSettings() { applyPreset("setAddEpubFilesSettings") }
    function setAddDjvuFilesSettings() { applyPreset("setAddDjvuFilesSettings") }
    function setAllSupportedFormatsToConvertSettings() {
        applyPreset("setAllSupportedFormatsToConvertSettings")
    }

    function setFormat(name) {
        applyPreset(FileDialogPresets.presetForFormat(name))
    }

    function chosenUrl() {
        var url = String(fileUrl)
        return selectExisting ? url : FileDialogPresets.withSuffix(url, selectedNameFilter)
    }

    function urlsAsStrings() {
        var result = []
        for (var i = 0; i < fileUrls.length; ++i)
            result.push(String(fileUrls[i]))
        return result
    }

    // Without a title of its own the window would carry the program's internal name.
    title: (selectExisting ? qsTr("Open File") : qsTr("Save File As..."))
           + localizationController.localeChanged
    onVisibleChanged: {
        if (visible)
            folder = startFolder
    }
    selectExisting: true
    selectMultiple: false
    onAccepted: {
        if (onAcceptedHandler)
            onAcceptedHandler(selectMultiple ? urlsAsStrings() : chosenUrl())
        dialog.destroy()
    }
    onRejected: dialog.destroy()
}
