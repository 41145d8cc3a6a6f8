import QtQml 2.15

// The permission queries of a page model: a document that allows everything.
QtObject {
    function isEditPagesProtected() { return false }
    function isExtractingPagesProtected() { return false }
    function isPrintProtected() { return false }
    function isCopyTextAndGraphicsProtected() { return false }
}
