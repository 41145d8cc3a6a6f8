import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/js/Dialogs.js" as Dialogs

TestCase {
    id: test
    name: "Dialogs"

    Item { id: host }

    function init() {
        modelController.resetDocuments()
        applicationController.reset()
        settingsController.foldersSettings.reset()
    }

    function visibleButtonNames(dialog) {
        var row = findChild(dialog.contentItem, "dialogButtons")
        var names = []
        for (var i = 0; i < row.children.length; ++i) {
            if (row.children[i].visible)
                names.push(row.children[i].objectName)
        }
        return names
    }

    function test_messageBoxButtonsAndWidth_data() {
        return [
            { tag: "Ok", buttons: "Ok", width: 400, shown: ["okButton"], margin: 150 },
            { tag: "OkCancel", buttons: "OkCancel", width: 460, shown: ["okButton", "cancelButton"],
              margin: 122 },
            { tag: "OkNoCancel", buttons: "OkNoCancel", width: 460,
              shown: ["okButton", "noButton", "cancelButton"], margin: 64 },
        ]
    }
    function test_messageBoxButtonsAndWidth(data) {
        var dialog = Dialogs.message(host, { errorMessage: "m", visibleButtons: data.buttons })
        compare(dialog.width, data.width)
        compare(dialog.maximumWidth, data.width)
        compare(dialog.height, 112)
        compare(dialog.title, "Kestrix Folvex 1.0", "the product, not the program's settings name")
        compare(visibleButtonNames(dialog), data.shown)
        compare(findChild(dialog.contentItem, "dialogButtons").x, data.margin)
        dialog.destroy()
    }

    function test_buttonRunsItsHandlerOnlyThenCloses_data() {
        return [
            { tag: "ok", button: "Ok", expected: ["ok"] },
            { tag: "no", button: "No", expected: ["no"] },
            { tag: "cancel", button: "Cancel", expected: ["cancel"] },
        ]
    }
    function test_buttonRunsItsHandlerOnlyThenCloses(data) {
        var ran = []
        var dialog = Dialogs.message(host, {
            visibleButtons: "OkNoCancel",
            okHandler: function() { ran.push("ok") },
            noHandler: function() { ran.push("no") },
            cancelHandler: function() { ran.push("cancel") }
        })
        mouseClick(findChild(dialog.contentItem, data.button.toLowerCase() + "Button"))
        compare(ran, data.expected)
        verify(!dialog.visible)
    }

    function test_closingTheWindowRunsNoHandler() {
        var ran = []
        var dialog = Dialogs.message(host, {
            visibleButtons: "OkNoCancel",
            okHandler: function() { ran.push("ok") },
            cancelHandler: function() { ran.push("cancel") }
        })
        dialog.close()
        compare(ran, [])
    }

    function test_buttonLabelsComeFromTheGetters() {
        var dialog = Dialogs.message(host, {
            visibleButtons: "OkNoCancel",
            okButtonTextGetter: function() { return "Yes for all" }
        })
        compare(findChild(dialog.contentItem, "okButton").text, "Yes for all")
        compare(findChild(dialog.contentItem, "noButton").text, "No")
        compare(findChild(dialog.contentItem, "cancelButton").text, "Cancel")
        dialog.destroy()
    }

    function test_passwordGoesToTheModelAndIsNotKept() {
        var dialog = Dialogs.password(host, "file:///docs/secret.pdf")
        var field = findChild(dialog.contentItem, "passwordField")
        field.text = "s3cret"
        guiLogsController.reset()
        dialog.submit()
        compare(guiLogsController.calls, ["logDebug(\"File password supplied.\")"])
        compare(modelController.callsNamed("openDocumentWithPassword"),
                ["openDocumentWithPassword({\"url\":\"file:///docs/secret.pdf\",\"password\":\"s3cret\"})"])
        compare(field.text, "")
        verify(!dialog.visible)
    }

    function test_passwordCancelOpensNothing() {
        var dialog = Dialogs.password(host, "file:///docs/secret.pdf")
        findChild(dialog.contentItem, "passwordField").text = "typed"
        mouseClick(findChild(dialog.contentItem, "cancelButton"))
        compare(modelController.callsNamed("openDocumentWithPassword"), [])
        compare(findChild(dialog.contentItem, "passwordField").text, "")
    }

    function test_defaultApplicationPrompt() {
        var answers = []
        var dialog = Dialogs.defaultApplication(host, function() { answers.push("yes") },
                                                function(hide) { answers.push("hide:" + hide) })
        var box = findChild(dialog.contentItem, "doNotShowCheckBox")
        box.checked = true
        box.checked = false
        mouseClick(findChild(dialog.contentItem, "yesButton"))
        compare(answers, ["hide:true", "hide:false", "yes"])
        verify(!dialog.visible)
    }

    function test_fileDialogPresetsPickFoldersAndFilters_data() {
        return [
            { tag: "save as image", preset: "setSaveAsImageFilesSettings",
              folder: "file:///home/user/Pictures", first: "PNG (*.png)" },
            { tag: "pdf", preset: "setPdfDocumentsSettings",
              folder: "file:///home/user/Documents", first: "PDF documents (*.pdf)" },
            { tag: "djvu", preset: "setAddDjvuFilesSettings",
              folder: "file:///home/user/Pictures", first: "Scanned documents (*.djvu *.djv)" },
        ]
    }
    function test_fileDialogPresetsPickFoldersAndFilters(data) {
        var dialog = Dialogs.fileDialog(host, {})
        dialog.setModeSaveFile()
        dialog[data.preset]()
        dialog.open()
        compare(String(dialog.folder), data.folder)
        dialog.close()
        compare(dialog.nameFilters[0], data.first)
        compare(dialog.selectedNameFilter, data.first)
        verify(!dialog.selectExisting)
        compare(dialog.title, "Save File As...")
        dialog.destroy()
    }
}
