import QtQml 2.15

QtObject {
    property var disabled: []
    property var hidden: []

    function getAvailable(objectName, type) {
        return (type === 0 ? hidden : disabled).indexOf(objectName) < 0
    }
    function getProductNameWithOrgVersioned() { return "Kestrix Folvex 1.0" }
}
