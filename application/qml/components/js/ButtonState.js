.pragma library

// Visual state of a styled button, in the order the states take precedence.
function stateOf(enabled, fakeDisabled, pressed, hovered, checkable, checked) {
    if (!enabled || fakeDisabled)
        return "disabled"
    if (pressed)
        return "pressed"
    if (hovered)
        return "hover"
    if (checkable && checked)
        return "active"
    return "normal"
}

function iconPath(resourceName, state) {
    return resourceName === "" ? "" : "qrc:/res/" + resourceName + "_" + state + ".png"
}

// Pick the colour of the current state from a set of four.
function colorOf(state, normal, hovered, pressed, disabled) {
    switch (state) {
    case "disabled": return disabled
    case "pressed": return pressed
    case "hover": return hovered
    default: return normal
    }
}
