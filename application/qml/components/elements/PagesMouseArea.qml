import QtQuick 2.15
import "../js/FormHelper.js" as FormHelper
import "../js/ContextMenus.js" as ContextMenus
import "../js/CommonConstants.js" as CommonConstants

// Mouse gestures over the page view: text selection across pages, links, form-field focus,
// hover cursors and the edit-button hint.
MouseArea {
    id: area

    property Item view
    property int currentPageIndex: 0
    property int prevSelectionPageIndex: 0
    // The page whose form field has the focus: keys go there wherever the pointer rests.
    property int formPageIndex: 0
    readonly property var model: view ? view.pageModel : null
    property Item hoveredControl: null
    // A press on text started a selection: the drag extends it wherever the pointer goes.
    property bool selectingText: false

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    cursorShape: view ? view.cursor : Qt.ArrowCursor

    function locate(mouse) {
        var hit = view.pageAt(mouse.x, mouse.y)
        if (hit)
            currentPageIndex = hit.index
        return hit
    }

    function isTrue(value) { return value === true }

    // Object controls lie below this area, which takes the hover: without a button held, the
    // control under the pointer picks the cursor. False when no control is there.
    function hoverControl(hit, mouse) {
        var control = hit && rootLayout.isEdit && pressedButtons === Qt.NoButton
                ? view.objectControlAt(hit) : null
        if (hoveredControl && hoveredControl !== control)
            hoveredControl.restoreCursor()
        hoveredControl = control
        if (!control)
            return false
        var p = area.mapToItem(control, mouse.x, mouse.y)
        view.cursor = control.hoverAt(p.x, p.y)
        return true
    }

    function continueSelection(hit) {
        var start = prevSelectionPageIndex
        if (hit.index === start) {
            view.modelCall("changeTextSelection", hit.index, hit.x, hit.y)
            return
        }
        view.modelCall("startTextSelection", hit.index, hit.x, hit.y)
        if (hit.index > start) {
            view.modelCall("extendTextSelectionToEnd", start)
            view.modelCall("extendTextSelectionToBegin", hit.index)
        } else {
            view.modelCall("extendTextSelectionToEnd", hit.index)
            view.modelCall("extendTextSelectionToBegin", start)
        }
        prevSelectionPageIndex = hit.index
    }

    // Form keys: the area holds the active focus only after a form field took the focus.
    Keys.onPressed: {
        if (!area.activeFocus)
            return
        event.accepted = true
        var key = event.key
        var mapped = FormHelper.mapKeyQtToPdfium(key)
        var mods = event.modifiers
        var p = area.formPageIndex
        var flags = [(mods & Qt.ShiftModifier) !== 0, (mods & Qt.ControlModifier) !== 0,
                     (mods & Qt.AltModifier) !== 0, (mods & Qt.MetaModifier) !== 0,
                     (mods & Qt.KeypadModifier) !== 0]
        view.modelCall.apply(null, ["formFieldOnKeyDown", p, mapped, event.isAutoRepeat].concat(flags))
        if (event.matches(StandardKey.Copy)) { view.modelCall("formFieldOnCopy", p); return }
        if (event.matches(StandardKey.Paste)) { view.modelCall("formFieldOnPaste", p); return }
        if (event.matches(StandardKey.Cut)) { view.modelCall("formFieldOnCut", p); return }
        var text = FormHelper.charTextForKey(event, key, mapped, event.matches(StandardKey.Undo),
                                             event.matches(StandardKey.Redo),
                                             event.matches(StandardKey.SelectAll))
        if (text !== "")
            view.modelCall.apply(null, ["formFieldOnChar", p, text, event.isAutoRepeat].concat(flags))
    }
    Keys.onReleased: {
        if (!area.activeFocus)
            return
        var mods = event.modifiers
        view.modelCall("formFieldOnKeyUp", area.formPageIndex,
                            FormHelper.mapKeyQtToPdfium(event.key), event.isAutoRepeat,
                            (mods & Qt.ShiftModifier) !== 0, (mods & Qt.ControlModifier) !== 0,
                            (mods & Qt.AltModifier) !== 0, (mods & Qt.MetaModifier) !== 0,
                            (mods & Qt.KeypadModifier) !== 0)
    }

    onEntered: {
        if (rootLayout.isAddTextModeEnabled && !(pressedButtons & Qt.LeftButton))
            guiController.setCustomCursor("Beam")
    }
    onExited: {
        hoveredControl = null
        if (typeof guiController !== "undefined" && guiController.isCustomCursorSet())
            guiController.restoreDefaultCursor()
        view.cursor = Qt.ArrowCursor
    }

    onPressed: {
        view.deselectPreviews()
        var hit = locate(mouse)
        // Object controls lie below this area: they take their own presses.
        var editing = rootLayout.isEdit || rootLayout.isAddTextModeEnabled
        if (editing && hit && view.objectOverlayAt(hit)) {
            mouse.accepted = false
            return
        }
        if (mouse.button === Qt.RightButton)
            return
        if (!hit || !hit.inside) {
            view.deselectObjects()
            return
        }
        if (editing) {
            view.handleEditPress(hit, function() { view.modelCall("applyChangesToPdf") })
            return
        }
        // A press on a link the pointer rests on is a click on it: the page's text, which a
        // selection needs and which takes the engine as long as the page takes to draw, would
        // only hold up the link.
        if (!rootLayout.isEdit && !isTrue(view.modelCall("isInsideLinkArea", hit.index, hit.x, hit.y))) {
            view.deselectText()
            prevSelectionPageIndex = hit.index
            selectingText = view.modelCall("startTextSelection", hit.index, hit.x, hit.y) !== false
            if (!selectingText)
                return
        }
        view.modelCall("applyChangesToPdf")
    }

    onPositionChanged: pointerMoved(mouse)

    // The model answers hit tests from what the engine found so far: once a pending one is
    // answered, the cursor is chosen again for where the pointer rests.
    Connections {
        target: area.model
        ignoreUnknownSignals: true
        function onFormFieldFocusAnswered(index, focused) {
            if (!focused)
                return
            area.formPageIndex = index
            area.forceActiveFocus()
        }
        function onHitTestAnswered() {
            if (area.containsMouse && area.pressedButtons === Qt.NoButton)
                area.showPointerOver(view.pageAt(area.mouseX, area.mouseY),
                                     { x: area.mouseX, y: area.mouseY })
        }
    }

    function pointerMoved(mouse) {
        showPointerOver(locate(mouse), mouse)
    }

    // The page under a pointer that did not move (the view may have scrolled under it) stays
    // out of currentPageIndex: keys act on the page the user pointed at last.
    function showPointerOver(hit, mouse) {
        if (hit && hit.inside && rootLayout.isEdit && pressedButtons === Qt.NoButton)
            view.updateObjectFrame(hit)
        if (hoverControl(hit, mouse))
            return
        if (!hit || !hit.inside) {
            view.destroyObjectFrame()
            view.cursor = Qt.ArrowCursor
            return
        }
        if (selectingText && (pressedButtons & Qt.LeftButton) && !rootLayout.isEdit) {
            view.cursor = Qt.IBeamCursor
            continueSelection(hit)
            return
        }
        if (!rootLayout.isEdit && isTrue(view.modelCall("isInsideLinkArea", hit.index, hit.x, hit.y))) {
            view.cursor = Qt.PointingHandCursor
            return
        }
        var field = view.modelCall("typeInsideFormField", hit.index, hit.x, hit.y)
        if (field !== undefined && field !== FormHelper.formFieldType.noField) {
            view.cursor = FormHelper.getFormFieldCursor(field, Qt.ArrowCursor)
            return
        }
        // Without an object hit test in the model, a drag with the left button still selects:
        // the model places the selection ends itself.
        var overText = view.modelCall("isInsideObject", hit.index, hit.x, hit.y, 1)
        if (overText === true || (overText === undefined && (pressedButtons & Qt.LeftButton))) {
            view.cursor = Qt.IBeamCursor
            if (rootLayout.isEdit)
                return
            if (pressedButtons & Qt.LeftButton)
                continueSelection(hit)
            else
                view.modelCall("stopTextSelection")
            return
        }
        view.cursor = Qt.ArrowCursor
    }

    onReleased: {
        if (mouse.button === Qt.LeftButton)
            selectingText = false
        if (mouse.button === Qt.LeftButton && locate(mouse))
            view.modelCall("stopTextSelection")
    }

    onClicked: {
        if (rootLayout.isAddTextModeEnabled)
            return
        view.forceActiveFocus()
        var hit = locate(mouse)
        if (!hit)
            return
        if (mouse.button === Qt.RightButton) {
            popupContextMenu(hit)
            return
        }
        view.modelCall("focusFormField", hit.index, hit.x, hit.y)
        // In edit mode a click edits what it lands on, a line of contents too: it does not
        // also leave for where the line links to.
        if (!rootLayout.isEdit)
            view.modelCall("followLinkAt", hit.index, hit.x, hit.y)
    }

    // Selected text has its own menu; elsewhere on a page the page's menu, where pages may change.
    function popupContextMenu(hit) {
        var delegate = view.delegateAt(hit.index)
        if (!delegate)
            return
        if (isTrue(view.modelCall("isAnyTextSelected"))) {
            ContextMenus.popup("TextContextMenu.qml", delegate.page)
            return
        }
        if (model && !model.isEditPagesProtected() && !view.hasTextEditing())
            ContextMenus.popup("PageViewContextMenu.qml", delegate, { currentPageIndex: hit.index })
    }

    // Whether text or a picture lies under a double-click may still be with the engine worker:
    // the Edit button's hint plays once that is known.
    onDoubleClicked: {
        var hit = editHintWanted() ? locate(mouse) : null
        if (!hit)
            return
        view.modelCall("testObjectAt", hit.index, hit.x, hit.y, CommonConstants.textPageObject,
                       function(overText) {
                           if (overText) {
                               showEditHint()
                               return
                           }
                           view.modelCall("testObjectAt", hit.index, hit.x, hit.y,
                                          CommonConstants.imagePageObject, function(overImage) {
                                              if (overImage)
                                                  showEditHint()
                                          })
                       })
    }

    function editHintWanted() {
        return !rootLayout.isEdit && model && !model.isEditContentProtected()
                && settingsController.getHintsCountLeft() > 0
    }

    // Asked again when the answer comes: the user may have turned edit mode on meanwhile.
    function showEditHint() {
        if (!editHintWanted())
            return
        view.highlightEditButton()
        settingsController.setHintsCountLeft(settingsController.getHintsCountLeft() - 1)
    }
}
