import QtQml 2.15

FakeRecorder {
    function onContentZoomChanged() { record("onContentZoomChanged", arguments) }
}
