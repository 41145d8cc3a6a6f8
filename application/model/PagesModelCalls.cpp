// The interface's calls, each handed to the feature that does it.
#include "model/DocumentContext.h"
#include "model/DocumentView.h"
#include "model/FormInput.h"
#include "model/ObjectLifting.h"
#include "model/ObjectWriting.h"
#include "model/PageLinks.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"
#include "model/TextSearch.h"
#include "model/TextSelection.h"

namespace Kestrix::PDF {

// Goes to the same DocumentView whose SaveDocState() the destructor calls, so the page set here is
// known to the object that records the state.
void PagesModel::setCurrentPageIndex(int pageIndex) {
    m_view->SetCurrentPageIndex(pageIndex);
}

void PagesModel::zoomChosen() {
    m_view->ZoomChosen();
}

// Asks the provider on each call instead of keeping a flag, so the answer follows the path the
// provider currently holds. An empty path is the sole sign of a document without a file.
bool PagesModel::containsTempDoc() const {
    return m_context->provider->GetDocumentPath(m_context->documentId).empty();
}

// This and the protection queries below keep no copy in the model: each asks the provider by
// document id, and true means the action is restricted. They only report; the calls in this file
// do not consult them before handing work on.
bool PagesModel::isEditContentProtected() const {
    return m_context->provider->IsEditContentProtected(m_context->documentId);
}

bool PagesModel::isEditPagesProtected() const {
    return m_context->provider->IsEditPagesProtected(m_context->documentId);
}

bool PagesModel::isExtractingPagesProtected() const {
    return m_context->provider->IsExtractingPagesProtected(m_context->documentId);
}

bool PagesModel::isCopyTextAndGraphicsProtected() const {
    return m_context->provider->IsCopyTextAndGraphicsProtected(m_context->documentId);
}

bool PagesModel::isPrintProtected() const {
    return m_context->provider->IsPrintProtected(m_context->documentId);
}

bool PagesModel::isPrintLowResolution() const {
    return m_context->provider->IsPrintLowResolution(m_context->documentId);
}

// The selection calls share the state held in m_selection, so start, change and stop work on one
// selection. index is the page row, and the point is passed on unchanged.
bool PagesModel::startTextSelection(int index, double x, double y) {
    return m_selection->Start(index, x, y);
}

bool PagesModel::changeTextSelection(int index, double x, double y) {
    return m_selection->Change(index, x, y);
}

void PagesModel::stopTextSelection() {
    m_selection->Stop();
}

bool PagesModel::extendTextSelectionToBegin(int index) {
    return m_selection->ExtendToBegin(index);
}

bool PagesModel::extendTextSelectionToEnd(int index) {
    return m_selection->ExtendToEnd(index);
}

// Separate from stopTextSelection(): the two reach different operations of the selection, so one
// cannot stand in for the other.
void PagesModel::deselectText() {
    m_selection->Deselect();
}

bool PagesModel::isAnyTextSelected() {
    return m_selection->IsAnyTextSelected();
}

void PagesModel::selectAllTextInPage(int index) {
    m_selection->SelectAllInPage(index);
}

void PagesModel::copySelectedTextToClipboard() {
    m_selection->CopySelectedTextToClipboard();
}

// Returns nothing: the count and the place to show come back through setSearchResultsCount and
// showCenteredDestination, which the constructor forwards from the search.
void PagesModel::searchText(int currentPageIndex, const QString& text) {
    m_search->Search(currentPageIndex, text);
}

void PagesModel::goToNextSearchResult() {
    m_search->GoToNextSearchWord(SearchModel::Forward);
}

// Uses the same stepping method as goToNextSearchResult(); the direction argument is the whole
// difference.
void PagesModel::goToPreviousSearchResult() {
    m_search->GoToNextSearchWord(SearchModel::Backward);
}

void PagesModel::resetSearchResults() {
    m_search->Reset();
}

// May be asked before the answer is known; hitTestAnswered then tells the interface to ask again,
// so a first result should not be taken as final.
int PagesModel::typeInsideFormField(int index, double x, double y) {
    return m_forms->TypeInsideFormField(index, x, y);
}

// Has no return value because the outcome arrives later, through formFieldFocusAnswered with the
// page index.
void PagesModel::focusFormField(int index, double x, double y) {
    m_forms->FocusFormField(index, x, y);
}

// Six bools stand side by side here, so swapping two of them compiles without complaint. Keep the
// order the same in the header, here and in FormInput.
bool PagesModel::formFieldOnKeyDown(int index, int key, bool isAutoRepeat, bool shiftMod,
                                    bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return m_forms->FormFieldOnKeyDown(index, key, isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod,
                                       keypadMod);
}

bool PagesModel::formFieldOnKeyUp(int index, int key, bool isAutoRepeat, bool shiftMod,
                                  bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return m_forms->FormFieldOnKeyUp(index, key, isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod,
                                     keypadMod);
}

// Takes the typed text as a QString, whereas the key down and key up calls take an integer key
// code.
bool PagesModel::formFieldOnChar(int index, const QString& key, bool isAutoRepeat, bool shiftMod,
                                 bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return m_forms->FormFieldOnChar(index, key, isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod,
                                    keypadMod);
}

void PagesModel::formFieldOnCopy(int index) {
    m_forms->FormFieldOnCopy(index);
}

void PagesModel::formFieldOnPaste(int index) {
    m_forms->FormFieldOnPaste(index);
}

void PagesModel::formFieldOnCut(int index) {
    m_forms->FormFieldOnCut(index);
}

bool PagesModel::isInsideLinkArea(int index, double x, double y) {
    return m_links->IsInsideLinkArea(index, x, y);
}

// The result shows up as signals forwarded from the links: a destination to show, a request for
// confirmation or a refusal with its reason.
void PagesModel::handleLink(int index, double x, double y) {
    m_links->HandleLink(index, x, y);
}

void PagesModel::followLinkAt(int index, double x, double y) {
    m_links->FollowLinkAt(index, x, y);
}

// Takes the url in the same form in which externalLinkConfirmationRequested hands it out, so the
// interface can pass it back once the user agrees.
bool PagesModel::openExternalLink(const QString& url) {
    return m_links->OpenExternalLink(url);
}

// The map is taken by value and moved on, which saves a second copy and leaves the caller's own
// map as it was.
void PagesModel::appendFiles(QVariantMap infoOpening) {
    m_operations->AppendFiles(std::move(infoOpening));
}

void PagesModel::appendFilesAfter(QVariantMap infoOpening, int index) {
    m_operations->AppendFilesAfter(std::move(infoOpening), index);
}

void PagesModel::applyChangesToPdf() {
    m_objects->ApplyChanges();
}

void PagesModel::removeEmptyTextObjects() {
    m_objects->RemoveEmptyTextObjects();
}

// Besides the returned number, problems reach the interface through unknownError and
// unsupportedFormatError, which the constructor forwards from the object writing.
int PagesModel::addImage(int pageIndex, const QUrl& url, double dx, double dy) {
    return m_objects->AddImage(pageIndex, url, dx, dy);
}

int PagesModel::addText(int pageIndex, const QString& text, const QString& fontFamily,
                        const QString& fontStyle, double fontSize, const QColor& fontColor,
                        double dx, double dy) {
    return m_objects->AddText(pageIndex, text, fontFamily, fontStyle, fontSize, fontColor, dx, dy);
}

void PagesModel::copyObjectToClipboard(int pageIndex, int pageObjectIndex) {
    m_objects->CopyObjectToClipboard(pageIndex, pageObjectIndex);
}

int PagesModel::pasteObjectFromClipboard(int pageIndex, double x, double y, bool isHotkeySource) {
    return m_objects->PasteObjectFromClipboard(pageIndex, x, y, isHotkeySource);
}

// then is a script callback, moved into the lifting feature, which holds it from here on. A
// refused edit is announced separately through editRefused.
void PagesModel::parseImageObject(int index, double x, double y, QJSValue then) {
    m_lifting->parseImageObject(index, x, y, std::move(then));
}

void PagesModel::parseTextObject(int index, double x, double y, QJSValue then) {
    m_lifting->parseTextObject(index, x, y, std::move(then));
}

// Names just the page: neither a point nor a callback picks out a particular request.
void PagesModel::cancelParseObject(int index) {
    m_lifting->cancelParseObject(index);
}

QRectF PagesModel::getObjectRect(int pageIndex, double x, double y, int objectType) {
    return m_lifting->getObjectRect(pageIndex, x, y, objectType);
}

// Answers by return value and may need asking again after hitTestAnswered, while testObjectAt()
// takes a callback for its answer.
bool PagesModel::isInsideObject(int index, double x, double y, int objectType) {
    return m_lifting->isInsideObject(index, x, y, objectType);
}

void PagesModel::testObjectAt(int index, double x, double y, int objectType, QJSValue then) {
    m_lifting->testObjectAt(index, x, y, objectType, std::move(then));
}

}  // namespace Kestrix::PDF
