import QtQml 2.15

FakeRecorder {
    signal handleQuitClicked()

    function showAboutDialog() { record("showAboutDialog", arguments) }
    function onHelpUrlClicked() { record("onHelpUrlClicked", arguments) }
    function onPrivacyUrlClicked() { record("onPrivacyUrlClicked", arguments) }
    function onContactSupportClicked() { record("onContactSupportClicked", arguments) }
    function onShortcutWindowRequest() { record("onShortcutWindowRequest", arguments) }
    function onQuitClicked() {
        record("onQuitClicked", arguments)
        handleQuitClicked()
    }
}
