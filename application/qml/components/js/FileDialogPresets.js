.pragma library

// Filter presets of the file dialog: the filters and which remembered folder it starts in.
var presets = {
    setPdfDocumentsSettings: { filters: ["PDF documents (*.pdf)"], folder: "documents" },
    setSaveAsImageFilesSettings: {
        filters: ["PNG (*.png)", "JPG (*.jpg)", "JPEG (*.jpeg)", "BMP (*.bmp)"],
        folder: "images"
    },
    setAddImageFilesSettings: {
        filters: ["All supported images (*.png;*.bmp;*.jpeg;*.jpg)", "PNG (*.png)",
                  "JPG, JPEG (*.jpg;*.jpeg)", "BMP (*.bmp)"],
        folder: "images"
    },
    setAllSupportedFormatsSettings: {
        filters: ["All supported formats (*.pdf;*.png;*.jpg;*.jpeg;*.bmp)", "PDF documents (*.pdf)",
                  "All supported image formats (*.png;*.jpg;*.jpeg;*.bmp)"],
        folder: "documents"
    },
    setWordDocumentsSettings: { filters: ["Word documents (*.doc;*.docx)"], folder: "documents" },
    setAddExcelFilesSettings: { filters: ["Excel documents (*.xls;*.xlsx)"], folder: "documents" },
    setAddPptFilesSettings: {
        filters: ["Presentation documents (*.ppt;*.pptx)"],
        folder: "documents"
    },
    setTxtDocumentsSettings: { filters: ["Plain text files (*.txt)"], folder: "documents" },
    setHtmlDocumentsSettings: {
        filters: ["HyperText Markup Language (*.html)"],
        folder: "documents"
    },
    setAddJpegImageFilesSettings: { filters: ["JPG, JPEG (*.jpg;*.jpeg)"], folder: "images" },
    setAddPngImageFilesSettings: { filters: ["PNG (*.png)"], folder: "images" },
    setAddBmpImageFilesSettings: { filters: ["BMP (*.bmp)"], folder: "images" },
    setAddEpubFilesSettings: { filters: ["e-book file format (*.epub)"], folder: "images" },
    setAddDjvuFilesSettings: { filters: ["Scanned documents (*.djvu;*.djv)"], folder: "images" },
    setAllSupportedFormatsToConvertSettings: {
        filters: ["All supported formats (*.pdf;*.doc;*.docx;*.xls;*.xlsx;*.ppt;*.pptx;*.png;*.jpg;*.jpeg;*.bmp;*.html;*.txt;*.epub;*.djvu;*.djv)"],
        folder: "documents"
    }
}

// The filter as Qt's dialogs take it: they split the patterns in the parentheses at spaces
// only, so "Images (*.png;*.jpg)" would match no file; the label stays as it reads.
function qtNameFilter(filter) {
    return String(filter).replace(/\(([^()]*)\)$/, function(all, patterns) {
        return "(" + patterns.split(";").join(" ") + ")"
    })
}

// Preset for a lower-case format name of the conversion window.
var presetByFormat = {
    "word": "setWordDocumentsSettings",
    "pdf": "setPdfDocumentsSettings",
    "excel": "setAddExcelFilesSettings",
    "ppt": "setAddPptFilesSettings",
    "txt": "setTxtDocumentsSettings",
    "html": "setHtmlDocumentsSettings",
    "bmp": "setAddBmpImageFilesSettings",
    "png": "setAddPngImageFilesSettings",
    "jpeg": "setAddJpegImageFilesSettings",
    "jpeg, png, bmp": "setAddImageFilesSettings",
    "epub": "setAddEpubFilesSettings",
    "djvu": "setAddDjvuFilesSettings"
}

function presetForFormat(name) {
    return presetByFormat[String(name)] || "setAllSupportedFormatsToConvertSettings"
}

// The first extension a name filter offers: "png" for "PNG (*.png)"; "" when it offers none.
function firstExtension(filter) {
    var found = /\*\.(\w+)/.exec(String(filter))
    return found ? found[1] : ""
}

// A file name typed without any extension gets the chosen filter's, as the save needs one.
function withSuffix(url, filter) {
    var text = String(url)
    var name = text.substring(text.lastIndexOf("/") + 1)
    var extension = firstExtension(filter)
    if (name === "" || name.indexOf(".") >= 0 || extension === "")
        return text
    return text + "." + extension
}
