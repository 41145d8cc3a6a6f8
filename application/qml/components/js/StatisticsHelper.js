// Usage-report shorthands over "statisticsController".

function trackCopyText(source) { statisticsController.trackCopyText(source) }
function trackCopyTextByContextMenu() { trackCopyText("ContextMenu") }
function trackCopyTextByHotkey() { trackCopyText("Hotkey") }
function trackCopyImage(source) { statisticsController.trackCopyImage(source) }
function trackCopyImageByContextMenu() { trackCopyImage("ContextMenu") }
function trackCopyImageByHotkey() { trackCopyImage("Hotkey") }
function trackAddImage(source) { statisticsController.trackAddImage(source) }
function trackShowSearch(source) { statisticsController.trackShowSearch(source) }
function trackSearchRequest(length) { statisticsController.trackSearchRequest(length) }
function trackFitTo(source, type) { statisticsController.trackFitTo(source, type) }
