/*
 * Loads one page through MuPDF and answers questions about its geometry, drawn objects and form
 * fields, mostly by passing the work on with the shared document state. Drawn objects are looked
 * up by the page's object number, while annotations, text and form fields are read through the
 * page itself. MuPDF calls that can fail run inside RunGuarded with an error code. Edits go into
 * the document as they are made, so no later commit is needed.
 */
#include "Page.h"

#include <cmath>
#include <cstdio>

#include "Annotations.h"
#include "ContentEditor.h"
#include "FormFields.h"
#include "FormFiller.h"
#include "ImagePage.h"
#include "ObjectLifting.h"
#include "PageObjects.h"
#include "PictureReuse.h"
#include "ResourceNesting.h"
#include "TextExtractor.h"
#include "TextWriter.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

Page::Page(std::shared_ptr<DocumentState> document, std::uint32_t index)
    : m_document(std::move(document)), m_index(index) {
    // The order matters: the index is checked before MuPDF sees it as an int, and the page
    // dictionary is fetched on its own so that its resource nesting is checked before
    // pdf_load_page works through the page.
    m_document->CheckPageIndex(index);
    pdf_obj* object = nullptr;
    RunGuarded(ctx(), "Cannot load page", ErrorCode::Page,
               [&] { object = pdf_lookup_page_obj(ctx(), m_document->doc(), int(index)); });
    CheckResourceNesting(ctx(), object);
    pdf_page* loaded = nullptr;
    RunGuarded(ctx(), "Cannot load page", ErrorCode::Page,
               [&] { loaded = pdf_load_page(ctx(), m_document->doc(), int(index)); });
    m_page = loaded;
}

// Runs only for a fully built page, so m_page is set here. The body runs before the members are
// destroyed, which keeps the context and document alive for the drop.
Page::~Page() {
    fz_drop_page(ctx(), &m_page->super);
}

// MuPDF supplies the matrix from page space to device space; callers need the way back, hence the
// inverse.
fz_matrix Page::DeviceToPageSpace() const {
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    RunGuarded(ctx(), "Cannot read the page transform", ErrorCode::Page,
               [&] { pdf_page_transform(ctx(), m_page, &box, &ctm); });
    return fz_invert_matrix(ctm);
}

// Measured after rotation, unlike GetBox: an upright 600 by 800 page with Rotate 90 reports 800 by
// 600.
Size Page::GetSize() const {
    fz_rect bounds = fz_empty_rect;
    RunGuarded(ctx(), "Cannot read the page size", ErrorCode::Page,
               [&] { bounds = pdf_bound_page(ctx(), m_page); });
    return {double(bounds.x1 - bounds.x0), double(bounds.y1 - bounds.y0)};
}

// The box comes in page space, before rotation, where y grows upwards. That is why y1, the upper
// edge, is given before y0.
Rect Page::GetBox() const {
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    RunGuarded(ctx(), "Cannot read the page box", ErrorCode::Page,
               [&] { pdf_page_transform(ctx(), m_page, &box, &ctm); });
    return {double(box.x0), double(box.y1), double(box.x1), double(box.y0)};
}

IPage::Rotation Page::GetRotation() const {
    int degrees = 0;
    RunGuarded(ctx(), "Cannot read the page rotation", ErrorCode::Page, [&] {
        degrees = pdf_to_int(ctx(), pdf_dict_get_inheritable(ctx(), m_page->obj, PDF_NAME(Rotate)));
    });
    // Like the renderer: any multiple of 90, negative ones too, rounded to the nearest quarter.
    degrees %= 360;
    // The remainder keeps the sign of a negative angle: -90 stays -90 and becomes 270 here.
    if (degrees < 0) degrees += 360;
    // Adding 45 rounds to the nearest quarter, and the last remainder wraps a full turn: 350 gives
    // 395 / 90 = 4, then 0.
    return Rotation(((degrees + 45) / 90) % 4);
}

// Rotation counts quarter turns, so Rotate270 is written as 3 * 90 = 270. The value goes into the
// page's own dictionary and thereby overrides an inherited one without touching other pages.
void Page::SetRotation(Rotation rotation) {
    if (rotation < Rotate0 || rotation > Rotate270)
        ThrowEngineError("Invalid page rotation", ErrorCode::Argument);
    RunGuarded(ctx(), "Cannot set the page rotation", ErrorCode::Page,
               [&] { pdf_dict_put_int(ctx(), m_page->obj, PDF_NAME(Rotate), int(rotation) * 90); });
}

std::shared_ptr<ITextObject> Page::GetTextObject() {
    return ExtractText(*this);
}

std::vector<std::shared_ptr<IAnnotation>> Page::GetAnnotations() {
    return ReadAnnotations(*this, std::nullopt);
}

std::vector<std::shared_ptr<IAnnotation>> Page::GetAnnotations(int subtype) {
    return ReadAnnotations(*this, subtype);
}

std::shared_ptr<const PageObjectIndex> Page::Objects() {
    return ObjectsOfPage(*m_document, ObjectNumber());
}

// What is lifted is refused on a page whose objects are not indexed; hover tests find none.
std::shared_ptr<const PageObjectIndex> Page::EditableObjects() {
    auto objects = Objects();
    if (!objects->Editable())
        ThrowEngineError("The page draws too many objects to edit them", ErrorCode::CrowdedPage);
    return objects;
}

// Throws on a page too crowded to edit, where HasObjectAt and GetObjectBoxAt just find nothing.
std::vector<int> Page::GetObjectIndexesAt(double x, double y, int type) {
    return EditableObjects()->IndexesAt(x, y, type);
}

std::unique_ptr<IPageObject> Page::GetObject(int index) {
    return MakePageObject(m_document, Objects(), index);
}

// One index object serves both the hit test and the box lookup, so the number found belongs to the
// list it is used on. Returns nothing when no object of that type lies at the point.
std::optional<Rect> Page::GetObjectBoxAt(double x, double y, int type) {
    const auto objects = Objects();
    const std::optional<int> topmost = objects->TopmostAt(x, y, type);
    if (!topmost) return std::nullopt;
    return objects->Objects()[std::size_t(*topmost)].box;
}

// Null means no image at the point; a crowded page throws instead. The release hands the same
// object over to the narrower pointer type, which becomes its owner.
std::unique_ptr<IImageObject> Page::GetImageObjectAt(double x, double y) {
    const auto objects = EditableObjects();
    const std::optional<int> topmost = objects->TopmostAt(x, y, IPageObject::Image);
    if (!topmost) return nullptr;
    std::unique_ptr<IPageObject> object = MakePageObject(m_document, objects, *topmost);
    return std::unique_ptr<IImageObject>(dynamic_cast<IImageObject*>(object.release()));
}

bool Page::HasObjectAt(double x, double y, int type) {
    return Objects()->TopmostAt(x, y, type).has_value();
}

void Page::HideObjects(const std::vector<int>& indexes, int metadataId) {
    HideRecordedObjects(*m_document, *Objects(), indexes, metadataId);
}

std::optional<LiftedObject> Page::LiftObjectAt(double x, double y, int type, int metadataId) {
    return LiftObject(m_document, EditableObjects(), x, y, type, metadataId);
}

int Page::ObjectNumber() const {
    return pdf_to_num(ctx(), m_page->obj);
}

// The bitmap must have a known pixel format, positive dimensions and a buffer; this is checked
// before the document is touched. `matrix` places the image's unit square on the page.
void Page::InsertImageObject(const IBitmap& bitmap, const TransformMatrix& matrix, int metadataId) {
    if (BytesPerPixel(bitmap.GetFormat()) == 0 || bitmap.GetWidth() <= 0 ||
        bitmap.GetHeight() <= 0 || !bitmap.GetBuffer())
        ThrowEngineError("Cannot insert an empty bitmap", ErrorCode::Argument);
    ContentEdit insert;
    pdf_obj* image = nullptr;
    // A lifted picture written back with its own pixels is drawn by its own XObject again.
    image = LiftedPictureOf(*m_document, ObjectNumber(), metadataId, bitmap);
    // A new image is added only when no lifted picture matches, which avoids storing the same
    // pixels twice.
    if (!image)
        RunGuarded(ctx(), "Cannot add the image", ErrorCode::Unknown,
                   [&] { image = AddBitmapImage(ctx(), m_document->doc(), bitmap); });
    insert.resources.push_back({PDF_NAME(XObject), image});
    char ops[256];
    std::snprintf(ops, sizeof ops, "q %.6f %.6f %.6f %.6f %.6f %.6f cm ", matrix.a, matrix.b,
                  matrix.c, matrix.d, matrix.e, matrix.f);
    // The explicit length of 7 keeps the zero byte, at which a plain C string would end after one
    // character. The q and Q around the drawing stop the matrix from affecting content that
    // follows.
    insert.snippet = ops + std::string("\x01\x00 Do Q", 7);
    InsertContent(*m_document, ObjectNumber(), std::move(insert));
}

void Page::InsertStyledTextObject(std::unique_ptr<IStyledTextObject> object,
                                  const TransformMatrix& matrix) {
    if (!object) ThrowEngineError("No text to insert", ErrorCode::Argument);
    const std::u16string text = object->GetText(*this);
    const std::shared_ptr<IFont> font = object->GetFont();
    if (!font) ThrowEngineError("The text has no font", ErrorCode::Argument);
    // Only StyledText carries an id that links it to text lifted earlier; other implementations
    // get -1.
    const auto* styled = dynamic_cast<const StyledText*>(object.get());
    const int id = styled ? styled->Id() : -1;
    const LiftedFont lifted = LiftedFontOf(*m_document, ObjectNumber(), id);
    // Unchanged text goes back where it stood, drawn by the operators that drew it.
    if (WritesBackUnchanged(lifted, text, *font, object->GetFontSize(), object->GetColor(),
                            matrix) &&
        RestoreHiddenText(*m_document, ObjectNumber(), id))
        return;
    // Reached when the text, font, size, colour or matrix changed, and also when restoring the
    // hidden text did not succeed. The lifted font is passed along for the new text.
    InsertContent(*m_document, ObjectNumber(),
                  MakeTextInsert(*m_document, text, *font, object->GetFontSize(),
                                 object->GetColor(), matrix, lifted));
}

void Page::CommitChanges() {
    // Every change is written into the page's content when it is made.
}

void Page::UndoLastHiding() {
    Pdfium::UndoLastHiding(*m_document, ObjectNumber());
}

int Page::FormFieldTypeAt(double x, double y) {
    return FieldTypeAt(*this, x, y);
}

// This and the calls below each build a short-lived FormFiller, so the page object itself holds no
// focus or selection between keystrokes.
bool Page::FocusFormFieldAt(double x, double y) {
    return FormFiller(*this).FocusAt(x, y);
}

bool Page::FormFieldOnChar(char16_t character, int flags) {
    return FormFiller(*this).OnChar(character, flags);
}

// Keys act when they go down; letting them go changes nothing.
bool Page::FormFieldOnKeyUp(int, int) {
    return false;
}

bool Page::FormFieldOnKeyDown(int key, int flags) {
    return FormFiller(*this).OnKeyDown(key, flags);
}

std::u16string Page::GetFormFieldSelectedText() {
    return FormFiller(*this).SelectedText();
}

void Page::ReplaceFormFieldSelection(const std::u16string& text) {
    FormFiller(*this).ReplaceSelection(text);
}

}  // namespace Kestrix::PDF::Pdfium
