import QtQuick 2.15
import QtQuick.Controls 1.4
import kestrix.qmlitems 1.0
import "../commonElements"
import "../styles"
import "../js/CommonConstants.js" as CommonConstants
import "../js/ContentHelper.js" as ContentHelper
import "../js/FormHelper.js" as FormHelper
import "../js/KeyHandler.js" as KeyHandler
import "../js/ObjectControlHelper.js" as ObjectControlHelper
import "../js/ZoomHelper.js" as ZoomHelper
import "../js/StatisticsHelper.js" as StatisticsHelper

// The page area of a document tab: a continuous list of pages, one PageItem each. Only the
// delegates near the viewport exist, and a page item holds its page active only while it lives,
// so pages that leave the view are released.
FocusScope {
    id: pagesView

    property bool mustCallGotToOnPageSizeUpdate: true
    property bool blockYHandler: false
    property alias currentIndex: pagesList.currentIndex
    property alias currentItem: pagesList.currentItem
    readonly property alias pagesCount: pagesList.count
    property int lastItem: pagesList.count - 1
    property int cursor: Qt.ArrowCursor
    property var selectedPageObject: null
    // Survives the page's delegate, so the control is selected again when the page comes back.
    property var selectedPageObjectIndex: ({ pageIndex: -1, objectIndex: -1 })
    property Item pageObjectFrame: null
    // The zoom in percent the view last asked for.
    property int zoomPercent: 100

    readonly property var pageModel: rootLayout.thisModel !== undefined ? rootLayout.thisModel : null

    // Pages follow each other in one column; a single-page state is known to the keys only.
    states: [State { name: "Continuous" }, State { name: "SingleView" }]
    state: "Continuous"

    signal requestZoomIn()
    signal requestZoomOut()
    signal deselectPreviews()
    signal hideTextMenu()
    signal highlightEditButton()
    // The view or its current page got a size: a fit asked for before can now be computed.
    signal measured()
    // The current page turned, or pages were deleted or added: the page a fit follows may have
    // another size now. Told once the view has laid out the change.
    signal pageSizesChanged()

    // Calls a page-model function that may not exist on every model build; undefined when absent.
    function modelCall(name) {
        if (!pageModel || typeof pageModel[name] !== "function")
            return undefined
        return pageModel[name].apply(pageModel, Array.prototype.slice.call(arguments, 1))
    }

    function setFocus() { forceActiveFocus() }
    // Told after the model's change has been handled: a fit made in answer changes the zoom
    // and so the model again, which must not happen inside the change that told the size.
    function emitMeasured() { measured() }
    function emitPageSizesChanged() {
        pagesList.forceLayout()
        pageSizesChanged()
    }

    function gotoPage(index) {
        if (pagesList.count === 0)
            return
        blockYHandler = true
        pagesList.currentIndex = Math.max(0, Math.min(index, pagesList.count - 1))
        // The first page keeps the room above it that the floating toolbar covers.
        if (pagesList.currentIndex === 0)
            pagesList.positionViewAtBeginning()
        else
            pagesList.positionViewAtIndex(pagesList.currentIndex, ListView.Beginning)
        blockYHandler = false
    }

    function showDestination(pageIndex, posX, posY, targetZoom) {
        if (targetZoom !== 0)
            return
        gotoPage(pageIndex)
        var flickable = getFlickable()
        var target = pagesList.itemAtIndex(pageIndex)
        // The page stays current: the list lays out the pages above it anew while it scrolls.
        blockYHandler = true
        var top = target ? target.y : flickable.contentY
        flickable.contentY = ContentHelper.clampY(flickable, top + posY)
        blockYHandler = false
    }

    // The page at the top of the view and how far into it the view is scrolled, kept while the
    // tab is hidden: the list's own offsets depend on the heights of pages it has not made.
    function captureViewState() {
        var top = pageIndexNear(pagesList.contentX, pagesList.contentY)
        var item = top >= 0 ? pagesList.itemAtIndex(top) : null
        return {
            currentIndex: pagesList.currentIndex,
            zoomPercent: zoomPercent,
            selectedPageObjectIndex: selectedPageObjectIndex,
            atBeginning: pagesList.atYBeginning || !item,
            topPage: top,
            intoTopPage: item ? pagesList.contentY - item.y : 0,
            contentX: pagesList.contentX
        }
    }
    function restoreViewState(state) {
        zoomPercent = state.zoomPercent
        selectedPageObjectIndex = state.selectedPageObjectIndex
        mustCallGotToOnPageSizeUpdate = false
        blockYHandler = true
        pagesList.currentIndex = state.currentIndex
        pagesList.forceLayout()
        if (state.atBeginning) {
            pagesList.positionViewAtBeginning()
        } else {
            pagesList.positionViewAtIndex(state.topPage, ListView.Beginning)
            var item = pagesList.itemAtIndex(state.topPage)
            if (item)
                pagesList.contentY = ContentHelper.clampY(pagesList, item.y + state.intoTopPage)
        }
        pagesList.contentX = ContentHelper.clampX(pagesList, state.contentX)
        blockYHandler = false
    }

    function contentWidthExceeded() { return ContentHelper.widthExceeded(pagesView, pagesList.currentItem) }
    function contentHeightExceeded() { return ContentHelper.heightExceeded(pagesView, pagesList.currentItem) }
    function contentScrollPageUp() { ContentHelper.scrollPageUp(getFlickable()) }
    function contentScrollPageDown() { ContentHelper.scrollPageDown(getFlickable()) }
    function contentScrollUp() { ContentHelper.scrollUp(getFlickable()) }
    function contentScrollDown() { ContentHelper.scrollDown(getFlickable()) }
    function contentScrollLeft() { ContentHelper.scrollLeft(getFlickable()) }
    function contentScrollRight() { ContentHelper.scrollRight(getFlickable()) }

    function getCurrentPageItemInstance() {
        return pagesList.currentItem ? pagesList.currentItem.page : null
    }
    function getFlickable() { return scrollView.flickableItem }

    function selectAllTextInPage() {
        if (!rootLayout.isEdit)
            modelCall("selectAllTextInPage", pagesMouseArea.currentPageIndex)
    }
    function deselectText() { modelCall("deselectText") }
    function deselectObjects() {
        deselectText()
        deselectPageObjects()
    }
    function deselectPageObjects() {
        var control = selectedPageObject
        if (control) {
            if (control.parent && control.parent.objectName === "TextTransformItem")
                control.parent.deselected()
            control.selected = false
        }
        selectedPageObject = null
        selectedPageObjectIndex = { pageIndex: -1, objectIndex: -1 }
    }
    function deleteSelectedObject() {
        if (selectedPageObject && selectedPageObject.selected)
            selectedPageObject.remove()
    }
    function copyObject(control) {
        pageModel.copyObjectToClipboard(control.page.delegateIndex, control.index)
    }
    function selectControl(control) {
        if (control === selectedPageObject)
            return
        deselectPreviews()
        deselectObjects()
        selectedPageObject = control
        selectedPageObjectIndex = { pageIndex: control.parent.parent.delegateIndex,
                                    objectIndex: control.index }
    }

    // The overlay child of a page item that shows the object with this id.
    function getTransformItem(page, objectName, objectId) {
        if (!page)
            return null
        for (var i = 0; i < page.children.length; ++i) {
            var child = page.children[i]
            if (child.objectName === objectName && child.getObjectId() === objectId)
                return child
        }
        return null
    }
    function createControl(fileName, overlay, properties) {
        var component = Qt.createComponent(fileName)
        if (component.status !== Component.Ready) {
            console.warn("Cannot create " + fileName + ": " + component.errorString())
            return null
        }
        var control = component.createObject(overlay, properties)
        control.copyFunctor = copyObject
        return control
    }
    function createImageControlComponent(page, id) {
        var overlay = getTransformItem(page, "ImageTransformItem", id)
        if (!overlay)
            return null
        var control = createControl("ImagePageObjectControl.qml", overlay,
                                    { image: overlay, index: id })
        if (control)
            control.selectFunctor = function(selected) {
                pagesView.forceActiveFocus()
                pagesView.selectControl(selected)
            }
        return control
    }
    function createTextControlComponent(page, id) {
        var overlay = getTransformItem(page, "TextTransformItem", id)
        if (!overlay)
            return null
        var control = createControl("TextPageObjectControl.qml", overlay,
                                    { textObject: overlay, index: id })
        if (!control)
            return null
        control.selectFunctor = pagesView.selectControl
        contentView.setSideBarState(CommonConstants.sideBarStates.TextSideBar)
        control.select()
        return control
    }
    // Controls for the overlays of a page item that was given a page: every image gets one, and
    // the selected text object on this page gets one.
    function createPageObjectControls(page, index) {
        var selectedHere = selectedPageObjectIndex.pageIndex === index
        for (var i = 0; i < page.children.length; ++i) {
            var child = page.children[i]
            if (child.children.length > 0 && child.objectName === "ImageTransformItem")
                continue
            if (child.objectName === "ImageTransformItem") {
                var id = child.getObjectId()
                var control = createImageControlComponent(page, id)
                if (control && selectedHere && selectedPageObjectIndex.objectIndex === id)
                    control.select()
            } else if (child.objectName === "TextTransformItem" && child.visible && selectedHere
                       && child.getObjectId() === selectedPageObjectIndex.objectIndex
                       && !hasControl(child)) {
                createTextControlComponent(page, child.getObjectId())
            }
        }
    }
    function hasControl(overlay) {
        for (var i = 0; i < overlay.children.length; ++i)
            if (overlay.children[i].objectName === "textPageObjectControl")
                return true
        return false
    }
    function sideBarFont() {
        var bar = contentView.sideBar
        if (bar && typeof bar.getFontFamily === "function")
            return { family: bar.getFontFamily(), style: bar.getFontStyle(),
                     size: bar.getFontPointSizeF() }
        return { family: CommonConstants.platformSpecificFont, style: "", size: 12 }
    }
    // From the keyboard the object lands in the middle of the visible part of the current page,
    // from the page menu where the pointer was last.
    function pasteObjectFromClipboard(isHotkeySource) {
        if (isHotkeySource === undefined)
            isHotkeySource = true
        if (!customizationManager.getAvailable("pasteObjectFromClipboard",
                                               CommonConstants.controlAvailableTypes.enabled)
                || pageModel.isEditContentProtected() || modelController.isClipboardEmpty())
            return
        var page = getCurrentPageItemInstance()
        if (!page)
            return
        var point
        if (isHotkeySource) {
            point = ContentHelper.getCurrentPageVisibleAreaCenter(pagesView)
        } else {
            point = pagesMouseArea.mapToItem(page, pagesMouseArea.mouseX, pagesMouseArea.mouseY)
        }
        var id = pageModel.pasteObjectFromClipboard(currentIndex, point.x, point.y, isHotkeySource)
        if (isHotkeySource)
            StatisticsHelper.trackAddImage("CLIPBOARD")
        if (id === -1)
            return
        rootLayout.isEdit = true
        var overlay = page.overlayForId(id)
        if (overlay && overlay.objectName === "TextTransformItem") {
            createTextControlComponent(page, id)
            return
        }
        var control = createImageControlComponent(page, id)
        if (control)
            control.select()
    }
    function addTextObject(pageIndex, x, y) {
        var font = sideBarFont()
        var id = pageModel.addText(pageIndex, "", font.family, font.style, font.size, "black", x, y)
        if (id === -1)
            return
        var delegate = delegateAt(pageIndex)
        var control = delegate ? createTextControlComponent(delegate.page, id) : null
        if (control)
            control.unmoved(0, 0)
    }
    // The page model lifts the text on the engine's worker and answers with its id.
    function addTextObjectForEdit(pageIndex, x, y) {
        pageModel.parseTextObject(pageIndex, x, y, function(id) {
            var delegate = delegateAt(pageIndex)
            if (id !== -1 && delegate)
                createTextControlComponent(delegate.page, id)
        })
    }
    // The object overlay whose control takes a press at this page point, or null. A selected
    // control's handles reach out of the overlay.
    function objectOverlayAt(hit) {
        var delegate = delegateAt(hit.index)
        if (!delegate)
            return null
        var page = delegate.page
        for (var i = page.children.length - 1; i >= 0; --i) {
            var child = page.children[i]
            if (!child.visible || (child.objectName !== "ImageTransformItem"
                                   && child.objectName !== "TextTransformItem"))
                continue
            var reach = selectedPageObject && selectedPageObject.parent === child
                    ? CommonConstants.rectangleHandlerSize + 2 * CommonConstants.rotateHandlerSize
                    : 0
            var p = page.mapToItem(child, hit.x, hit.y)
            if (p.x >= -reach && p.y >= -reach - 14 && p.x <= child.width + reach
                    && p.y <= child.height + reach)
                return child
        }
        return null
    }
    // The pointer stays put while the page scrolls under it, so the overlay being dragged moves
    // along with the scroll.
    function keepDraggedObjectUnderPointer(scrolledBy) {
        var control = selectedPageObject
        if (!control || !control.isTransformStarted || !control.target || !control.page)
            return
        var target = control.target
        var place = ObjectControlHelper.clampToPage(target.x, target.y + scrolledBy, target.width,
                                                    target.height, control.page.width,
                                                    control.page.height)
        target.y = place.y
    }
    // The visible control inside the object overlay under the hit, if any.
    function objectControlAt(hit) {
        var overlay = objectOverlayAt(hit)
        if (!overlay)
            return null
        for (var i = overlay.children.length - 1; i >= 0; --i) {
            var child = overlay.children[i]
            if (child.visible && typeof child.hoverAt === "function")
                return child
        }
        return null
    }
    // Edit-mode press on a page. Whether text or an image lies under it may still be with the
    // engine worker: the press acts once that is known, and `untaken` runs if nothing took it.
    function handleEditPress(hit, untaken) {
        pageModel.testObjectAt(hit.index, hit.x, hit.y, CommonConstants.textPageObject,
                               function(overText) {
                                   takeEditPress(hit, overText, untaken)
                               })
    }
    function takeEditPress(hit, overText, untaken) {
        var delegate = delegateAt(hit.index)
        if (!delegate) {
            untaken()
            return
        }
        // Text rules act on the page under the pointer, like the image rule.
        if (overText) {
            destroyObjectFrame()
            deselectObjects()
            guiLogsController.logDebug("Attempt to parse text")
            addTextObjectForEdit(hit.index, hit.x, hit.y)
            return
        }
        if (rootLayout.isAddTextModeEnabled) {
            if (selectedPageObject) {
                pageModel.removeEmptyTextObjects()
                pageModel.applyChangesToPdf()
                deselectObjects()
            } else {
                guiLogsController.logDebug("Attempt to add text")
                addTextObject(hit.index, hit.x, hit.y)
            }
            return
        }
        destroyObjectFrame()
        deselectObjects()
        pageModel.parseImageObject(hit.index, hit.x, hit.y, function(id) {
            var lifted = delegateAt(hit.index)
            if (id === -1 || !lifted) {
                untaken()
                return
            }
            var control = createImageControlComponent(lifted.page, id)
            if (control)
                control.select()
        })
    }
    function createObjectFrame(pageIndex, pageItem, x, y, objectType) {
        var rect = pageModel.getObjectRect(pageIndex, x, y, objectType)
        if (!(rect.width > 0 && rect.height > 0) || pageObjectFrame)
            return
        var component = Qt.createComponent("PageObjectFrame.qml")
        pageObjectFrame = component.createObject(pageItem, { __rect: rect })
    }
    // The hover frame follows the object under the pointer in edit mode.
    function updateObjectFrame(hit) {
        var delegate = delegateAt(hit.index)
        if (!delegate || objectOverlayAt(hit)) {
            destroyObjectFrame()
            return
        }
        if (pageObjectFrame && pageObjectFrame.parent === delegate.page
                && hit.x >= pageObjectFrame.__rect.x && hit.y >= pageObjectFrame.__rect.y
                && hit.x <= pageObjectFrame.__rect.x + pageObjectFrame.__rect.width
                && hit.y <= pageObjectFrame.__rect.y + pageObjectFrame.__rect.height)
            return
        destroyObjectFrame()
        createObjectFrame(hit.index, delegate.page, hit.x, hit.y, CommonConstants.imagePageObject)
        if (!pageObjectFrame)
            createObjectFrame(hit.index, delegate.page, hit.x, hit.y,
                              CommonConstants.textPageObject)
    }
    function destroyObjectFrame() {
        if (pageObjectFrame) {
            pageObjectFrame.destroy()
            pageObjectFrame = null
        }
    }
    function copySelectedContent(source) {
        if (modelCall("isAnyTextSelected") === true) {
            StatisticsHelper.trackCopyText(source)
            modelCall("copySelectedTextToClipboard")
        } else if (selectedPageObject && selectedPageObject.copy) {
            StatisticsHelper.trackCopyImage(source)
            selectedPageObject.copy()
        }
    }
    function isClipboardEmpty() { return modelController.isClipboardEmpty() }

    function zoomTo(percent) {
        zoomPercent = Math.round(percent)
        modelController.ChangeContentZoomRequested(zoomPercent, rootLayout.thisFilePath)
    }

    // A zoom keeps the page point under the pointer (wheel) or under the view's centre in place;
    // a view at the top of the document stays at the top.
    property var zoomAnchor: null
    function zoomKeepingAnchor(applyZoom) {
        var point = zoomAnchor || Qt.point(width / 2, height / 2)
        zoomAnchor = null
        var y = point.y + pagesList.contentY
        var index = pageIndexNear(point.x + pagesList.contentX, y)
        var item = index >= 0 ? pagesList.itemAtIndex(index) : null
        if (!item || pagesList.atYBeginning) {
            applyZoom()
            return
        }
        // Between pages the nearest page edge keeps its distance to the anchor.
        var fractionY = Math.max(0, Math.min(1, (y - item.y) / item.height))
        var beyondEdge = y - (item.y + fractionY * item.height)
        var fractionX = (point.x + pagesList.contentX) / Math.max(1, pagesList.contentWidth)
        applyZoom()
        pagesList.forceLayout()
        blockYHandler = true
        pagesList.positionViewAtIndex(index, ListView.Beginning)
        blockYHandler = false
        item = pagesList.itemAtIndex(index)
        if (!item)
            return
        var flickable = getFlickable()
        flickable.contentY = ContentHelper.clampY(flickable, item.y + fractionY * item.height
                                                              + beyondEdge - point.y)
        flickable.contentX = ContentHelper.clampX(flickable, fractionX * pagesList.contentWidth - point.x)
    }

    // The page at a content point or, in the gap between two pages, the one with the nearer edge.
    function pageIndexNear(x, y) {
        for (var distance = 0; distance <= pagesList.spacing; ++distance) {
            var index = pagesList.indexAt(x, y - distance)
            if (index < 0)
                index = pagesList.indexAt(x, y + distance)
            if (index >= 0)
                return index
        }
        return -1
    }

    function delegateAt(index) { return pagesList.itemAtIndex(index) }
    // Whether the selected text object is being typed into.
    function hasTextEditing() {
        var overlay = selectedPageObject ? selectedPageObject.parent : null
        return overlay !== null && overlay.objectName === "TextTransformItem" && overlay.isFocused()
    }

    // The page index and page item point under a viewport position, or null.
    function pageAt(x, y) {
        var flickable = getFlickable()
        var index = pagesList.indexAt(x + flickable.contentX, y + flickable.contentY)
        if (index === -1)
            return null
        var delegate = pagesList.itemAtIndex(index)
        if (!delegate)
            return null
        var point = scrollView.mapToItem(delegate.page, x, y)
        var inside = point.x >= 0 && point.y >= 0
                && point.x <= delegate.page.width && point.y <= delegate.page.height
        return { index: index, x: point.x, y: point.y, inside: inside }
    }

    // Without a zoom control in the toolbar, the view applies its own zoom requests.
    onRequestZoomIn: if (!contentView.mainToolbar) zoomTo(ZoomHelper.zoomIn(zoomPercent))
    onRequestZoomOut: if (!contentView.mainToolbar) zoomTo(ZoomHelper.zoomOut(zoomPercent))
    onCurrentIndexChanged: modelCall("setCurrentPageIndex", currentIndex)
    onWidthChanged: measured()
    onHeightChanged: measured()
    Keys.onPressed: event.accepted = KeyHandler.handleKeyEvent(event, pagesView, pageModel,
                                                               rootLayout.isEdit,
                                                               contentView.fileProtectedError)

    Connections {
        target: pagesView.pageModel
        ignoreUnknownSignals: true
        function onHasChangesChanged() {
            if (!pagesView.pageModel.hasChanges)
                pagesView.deselectObjects()
        }
        function onPagesRotated(pages) {
            if (pages.indexOf(pagesView.currentIndex) >= 0)
                Qt.callLater(pagesView.emitPageSizesChanged)
        }
        function onRowsInserted() { Qt.callLater(pagesView.emitPageSizesChanged) }
        function onRowsRemoved() { Qt.callLater(pagesView.emitPageSizesChanged) }
    }

    Connections {
        target: rootLayout
        ignoreUnknownSignals: true
        function onIsEditChanged() {
            if (!rootLayout.isEdit)
                pagesView.destroyObjectFrame()
        }
    }

    Connections {
        target: contentView.thumbnailList
        ignoreUnknownSignals: true
        function onDeselectObjects() {
            pagesView.deselectObjects()
            pagesView.modelCall("applyChangesToPdf")
        }
    }

    ScrollView {
        id: scrollView
        anchors.fill: parent
        focus: true
        style: ScrollViewStyleCustom {
            scrollBarSize: 11
            controlsVisible: false
            borderColor: "transparent"
            backgroundColor: "transparent"
        }

        ListView {
            id: pagesList
            objectName: "pagesList"
            // Only seen at the top of the list, where the floating toolbar needs the room. Part of
            // the content, unlike a margin, so the scroll view's bar reaches it.
            header: Item { height: CommonConstants.pagesViewToolbarTopMargin }
            spacing: 10
            model: pagesView.pageModel
            interactive: false
            currentIndex: 0
            highlightMoveDuration: 0
            highlightMoveVelocity: -1
            highlightResizeDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            highlightRangeMode: ListView.ApplyRange
            contentWidth: currentItem ? currentItem.width : scrollView.viewport.width
            highlight: Item {
                onYChanged: pagesList.followMiddleOfView()
            }

            function followMiddleOfView() {
                if (!currentItem || pagesView.blockYHandler)
                    return
                var index = indexAt(0, contentY + pagesView.height / 2)
                if (index !== -1 && index !== currentIndex)
                    currentIndex = index
            }

            property real previousContentY: 0

            onContentYChanged: {
                var scrolledBy = contentY - previousContentY
                previousContentY = contentY
                if (retakingOffset)
                    return
                followMiddleOfView()
                if (!rootLayout.isAddTextModeEnabled) {
                    pagesView.hideTextMenu()
                    pagesView.keepDraggedObjectUnderPointer(scrolledBy)
                }
            }
            // The scroll view keeps the scroll position as an offset from the list's origin, which
            // moves while the list estimates the heights of pages it has not made yet; a stale
            // offset would later put the view back at another page. Moving there and back makes
            // the scroll view take the offset anew.
            property bool retakingOffset: false
            onOriginYChanged: {
                var y = contentY
                retakingOffset = true
                contentY = y + 1
                contentY = y
                retakingOffset = false
            }
            onContentWidthChanged: {
                if (contentX + width > contentWidth)
                    contentX = Math.max(0, contentWidth - width)
            }

            delegate: Item {
                id: pageDelegate
                property alias page: pageItem
                width: Math.max(model.pageCurrentWidth, pagesList.width)
                height: model.pageCurrentHeight

                Shadow { target: pageItem }

                Component.onCompleted: {
                    pagesView.createPageObjectControls(pageItem, index)
                    pageItem.reportMeasured()
                }

                PageItem {
                    id: pageItem
                    objectName: "page"
                    property int imageOriginalWidth: model.pageWidth || 0
                    property int imageOriginalHeight: model.pageHeight || 0
                    property int delegateIndex: index
                    anchors.centerIn: parent
                    width: 595
                    height: 842
                    page: model.pageData
                    onCreateControls: pagesView.createPageObjectControls(pageItem, index)
                    onImageOriginalWidthChanged: reportMeasured()
                    function reportMeasured() {
                        if (imageOriginalWidth > 0 && index === pagesList.currentIndex)
                            Qt.callLater(pagesView.emitMeasured)
                    }
                    Component.onDestruction: {
                        if (pagesView.selectedPageObject
                                && pagesView.selectedPageObjectIndex.pageIndex === index)
                            pagesView.selectedPageObject = null
                    }
                    onSizeChanged: {
                        if (index === pagesList.currentIndex && pagesView.mustCallGotToOnPageSizeUpdate) {
                            pagesView.mustCallGotToOnPageSizeUpdate = false
                            pagesView.gotoPage(pagesList.currentIndex)
                        }
                    }
                }
            }
        }

    }

    // Over the pages and the gaps between them; a wheel without Control goes on to the scroll view.
    MouseArea {
        width: scrollView.viewport.width
        height: scrollView.viewport.height
        acceptedButtons: Qt.NoButton
        onWheel: {
            if (!rootLayout.isAddTextModeEnabled)
                pagesView.forceActiveFocus()
            if (wheel.modifiers & Qt.ControlModifier) {
                pagesView.zoomAnchor = mapToItem(pagesView, wheel.x, wheel.y)
                Qt.callLater(function() { pagesView.zoomAnchor = null })
            }
            ContentHelper.handleWheelEvent(wheel, pagesView)
        }
    }

    FileDropArea {
        anchors.fill: parent
    }

    // Over the viewport only, so the scroll bars stay usable.
    PagesMouseArea {
        id: pagesMouseArea
        width: scrollView.viewport.width
        height: scrollView.viewport.height
        view: pagesView
    }
}
