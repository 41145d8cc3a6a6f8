/*
 * Ties one loaded MuPDF page to the document state it came from and offers reading, object editing
 * and form filling on it. Helpers elsewhere reach the MuPDF handles through the public accessors.
 * The private index getters separate calls that tolerate a crowded page from those that refuse it.
 */
#pragma once

#include <memory>

#include "DocumentState.h"
#include "PageObjectIndex.h"
#include "docengine/IPage.h"

namespace Kestrix::PDF::Pdfium {

// A loaded page. It keeps its document alive and is used on the engine thread only.
class Page : public IPage {
public:
    // `index` is zero-based. Throws when the page cannot be loaded, so an existing Page has a
    // valid m_page.
    Page(std::shared_ptr<DocumentState> document, std::uint32_t index);
    ~Page() override;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Size GetSize() const override;
    Rect GetBox() const override;
    Rotation GetRotation() const override;
    void SetRotation(Rotation rotation) override;

    std::shared_ptr<ITextObject> GetTextObject() override;
    std::vector<std::shared_ptr<IAnnotation>> GetAnnotations() override;
    std::vector<std::shared_ptr<IAnnotation>> GetAnnotations(int subtype) override;

    std::vector<int> GetObjectIndexesAt(double x, double y, int type) override;
    std::unique_ptr<IPageObject> GetObject(int index) override;
    std::optional<Rect> GetObjectBoxAt(double x, double y, int type) override;
    std::unique_ptr<IImageObject> GetImageObjectAt(double x, double y) override;
    bool HasObjectAt(double x, double y, int type) override;
    void HideObjects(const std::vector<int>& indexes, int metadataId) override;
    std::optional<LiftedObject> LiftObjectAt(double x, double y, int type, int metadataId) override;
    void InsertImageObject(const IBitmap& bitmap, const TransformMatrix& matrix,
                           int metadataId) override;
    void InsertStyledTextObject(std::unique_ptr<IStyledTextObject> object,
                                const TransformMatrix& matrix) override;
    void CommitChanges() override;
    void UndoLastHiding() override;

    int FormFieldTypeAt(double x, double y) override;
    bool FocusFormFieldAt(double x, double y) override;
    bool FormFieldOnChar(char16_t character, int flags) override;
    bool FormFieldOnKeyUp(int key, int flags) override;
    bool FormFieldOnKeyDown(int key, int flags) override;
    std::u16string GetFormFieldSelectedText() override;
    void ReplaceFormFieldSelection(const std::u16string& text) override;

    fz_context* ctx() const { return m_document->ctx(); }
    // Borrowed: the destructor drops it, so it must not outlive this object.
    pdf_page* page() const { return m_page; }
    const std::shared_ptr<DocumentState>& document() const { return m_document; }
    // The position given at construction; it is not updated when pages are moved.
    std::uint32_t index() const { return m_index; }
    // Identifies the page independently of its position, which is why edits are keyed by it rather
    // than by index().
    int ObjectNumber() const;
    // Maps MuPDF's device space of this page (rotated, y down) to page space.
    fz_matrix DeviceToPageSpace() const;

private:
    // Asked for anew on each call; hold one result while using object numbers taken from it.
    std::shared_ptr<const PageObjectIndex> Objects();
    std::shared_ptr<const PageObjectIndex> EditableObjects();

    // Shared ownership keeps the MuPDF context and document alive until m_page has been dropped.
    std::shared_ptr<DocumentState> m_document;
    std::uint32_t m_index;
    pdf_page* m_page = nullptr;
};

}  // namespace Kestrix::PDF::Pdfium
