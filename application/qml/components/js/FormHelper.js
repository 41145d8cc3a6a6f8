.pragma library

var formFieldType = {
    noField: -1,
    unknownType: 0,
    pushButtonType: 1,
    checkBoxType: 2,
    radioButtonType: 3,
    comboBoxType: 4,
    listBoxType: 5,
    textFieldType: 6,
    xfaFieldType: 7
}

function getFormFieldCursor(type, defaultCursor) {
    switch (type) {
    case formFieldType.checkBoxType:
    case formFieldType.radioButtonType:
    case formFieldType.comboBoxType:
        return Qt.PointingHandCursor
    case formFieldType.textFieldType:
    case formFieldType.xfaFieldType:
        return Qt.IBeamCursor
    default:
        return defaultCursor
    }
}

var keyMap = {}
keyMap[Qt.Key_Escape] = 0x1B
keyMap[Qt.Key_Tab] = 0x09
keyMap[Qt.Key_Backtab] = 0x09  // Shift+Tab; the shift flag says which way
keyMap[Qt.Key_Backspace] = 0x08
keyMap[Qt.Key_Return] = 0x0D
keyMap[Qt.Key_Enter] = 0x0D
keyMap[Qt.Key_Delete] = 0x2E
keyMap[Qt.Key_Home] = 0x24
keyMap[Qt.Key_End] = 0x23
keyMap[Qt.Key_Left] = 0x25
keyMap[Qt.Key_Up] = 0x26
keyMap[Qt.Key_Right] = 0x27
keyMap[Qt.Key_Down] = 0x28
keyMap[Qt.Key_Shift] = 0x10
keyMap[Qt.Key_Control] = 0x11
keyMap[Qt.Key_Meta] = 0x5B
keyMap[Qt.Key_Alt] = 0x12
keyMap[Qt.Key_CapsLock] = 0x14

function mapKeyQtToPdfium(key) {
    return keyMap.hasOwnProperty(key) ? keyMap[key] : key
}

function shouldOnCharBeCalled(key) {
    return [Qt.Key_Backspace, Qt.Key_Enter, Qt.Key_Escape, Qt.Key_Tab, Qt.Key_Return]
            .indexOf(key) >= 0
}

// The character text a key press sends to a form field: the event's text, with the edit
// commands as control characters; "" when no character is to be sent.
function charTextForKey(event, key, mapped, isUndo, isRedo, isSelectAll) {
    var text = event.text
    if (isUndo || isRedo)
        text = String.fromCharCode(26)
    else if (isSelectAll)
        text = String.fromCharCode(1)
    if (mapped !== key) {
        if (!shouldOnCharBeCalled(key))
            return ""
        text = String.fromCharCode(mapped)
    }
    return text
}
