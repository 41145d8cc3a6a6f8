import QtQml 2.15

// Page, clipboard, print and opening operations of the registry, recorded.
FakeRecorder {
    property bool clipboardEmpty: true

    function isClipboardEmpty() { return clipboardEmpty }
    function copyPages() { record("copyPages", arguments) }
    function pastePages() { record("pastePages", arguments) }
    function reversePages() { record("reversePages", arguments) }
    function printDocument() { record("printDocument", arguments) }
    function openDocument() { record("openDocument", arguments) }
}
