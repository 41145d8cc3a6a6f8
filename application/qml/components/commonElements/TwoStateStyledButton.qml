import QtQuick 2.15

// Button that shows one of two icons.
StyledButtonTextRight {
    property bool isFirstState: true
    property string firstStateResSource: ""
    property string secondStateResSource: ""

    resSource: isFirstState ? firstStateResSource : secondStateResSource
}
