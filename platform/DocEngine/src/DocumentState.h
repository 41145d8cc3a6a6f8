#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "EngineContext.h"
#include "kestrix/ioPath.h"

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// Permission answers, true meaning "restricted".
struct Restrictions {
    bool isProtected = false;
    bool editContent = false;
    bool editPages = false;
    bool extractPages = false;
    bool copyContent = false;
    bool print = false;
    bool printLowResolution = false;
};

// The MuPDF document behind a PdfDocument and the values other threads may read. Pages keep
// the state alive, so the document outlives every page handed out.
class DocumentState {
public:
    DocumentState(std::shared_ptr<EngineContext> context, pdf_document* document);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    fz_context* ctx() const { return m_context->get(); }
    const std::shared_ptr<EngineContext>& context() const { return m_context; }
    pdf_document* doc() const { return m_document; }

    // Re-reads the page count; call after every change of the page tree.
    void RefreshPageCount();
    int PageCount() const { return m_pageCount.load(); }
    // Throws Kestrix::Exception (ErrorCode::Page) unless 0 <= index < page count.
    void CheckPageIndex(std::uint32_t index) const;

    void SetPath(const ioPath& path);
    ioPath Path() const;

    void SetRestrictions(const Restrictions& restrictions);
    Restrictions GetRestrictions() const;

    void SetFormChangeCallback(std::function<void()> callback);
    void NotifyFormChanged();

private:
    std::shared_ptr<EngineContext> m_context;
    pdf_document* m_document;
    std::atomic<int> m_pageCount{0};
    mutable std::mutex m_mutex;  // guards the members below
    ioPath m_path;
    Restrictions m_restrictions;
    std::function<void()> m_formChanged;
};

}  // namespace Kestrix::PDF::Pdfium
