#pragma once

#include <memory>
#include <string>

#include "docengine/IDocument.h"

namespace Kestrix::PDF::Pdfium {

class DocumentState;

// The engine's document over MuPDF. Create and use it on a thread that initialised the engine
// (PdfiumInitializer).
class PdfDocument : public IDocument {
public:
    // A new document without pages and without a path.
    PdfDocument();
    // Opens a PDF file. Throws Kestrix::Exception tagged with PdfiumErrorInfo: ErrorCode::Password
    // when a password is needed and `password` does not open the file, other codes for files that
    // are missing or not PDF. The password never appears in an error text.
    PdfDocument(const ioPath& path, const std::string& password);
    ~PdfDocument() override;

    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void Save(const ioPath& path, std::uint32_t flags) override;
    void AllowBreakingSignatures() override;
    void SetPath(const ioPath& path) override;
    ioPath GetPath() const override;
    int GetPageCount() const override;
    bool IsProtected() const override;
    bool IsEditContentProtected() const override;
    bool IsEditPagesProtected() const override;
    bool IsExtractingPagesProtected() const override;
    bool IsCopyTextAndGraphicsProtected() const override;
    bool IsPrintProtected() const override;
    bool IsPrintLowResolution() const override;
    std::shared_ptr<IPage> GetPage(std::uint32_t index) override;
    std::shared_ptr<IPage> InsertBlankPage(std::uint32_t index, double width,
                                           double height) override;
    std::shared_ptr<IPage> InsertImagePage(std::uint32_t index, double width, double height,
                                           const std::shared_ptr<IBitmap>& bitmap) override;
    void DeletePage(std::uint32_t index) override;
    void MovePages(const std::vector<std::uint32_t>& sortedPages,
                   std::uint32_t insertionIndex) override;
    void FlushChanges() override;
    void ResetPageCache(std::uint32_t index) override;
    void ReleaseParsedObjects() override;
    void SetCallbackOnFormChange(std::function<void()> callback) override;
    std::unique_ptr<IStyledTextObject> CreateStyledTextObject(const std::u16string& text,
                                                              const std::string& family,
                                                              const std::string& style, float size,
                                                              const RGBAColor& color) override;

    // The engine's own state of this document, for the engine's other parts.
    DocumentState& State() const { return *m_state; }

private:
    std::shared_ptr<DocumentState> m_state;
};

}  // namespace Kestrix::PDF::Pdfium
