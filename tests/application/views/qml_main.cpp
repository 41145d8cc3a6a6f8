// Runs the tst_*.qml tables of the page view and thumbnail panel helpers.
#include <QtQuickTest>

QUICK_TEST_MAIN(ViewHelpers)
