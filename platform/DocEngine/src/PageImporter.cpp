#include "docengine/PageImporter.h"

#include <numeric>

#include "AnnotationCopier.h"
#include "DocumentState.h"
#include "ExternalChanges.h"
#include "OutlineCopier.h"
#include "docengine/EngineError.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium {

namespace {

DocumentState& StateOf(IDocument& document) {
    auto* pdf = dynamic_cast<PdfDocument*>(&document);
    if (!pdf)
        ThrowEngineError("Pages can be copied only between engine documents", ErrorCode::Argument);
    return pdf->State();
}

// A new page object in the same document that shares contents and resources with `page`.
pdf_obj* DuplicatePage(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    pdf_obj* copy = pdf_copy_dict(ctx, page);
    fz_try(ctx) {
        pdf_obj* const inherited[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                                      PDF_NAME(Rotate)};
        for (pdf_obj* key : inherited) {
            pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key);
            if (value) pdf_dict_put(ctx, copy, key, value);
        }
        pdf_dict_del(ctx, copy, PDF_NAME(Parent));
        pdf_dict_del(ctx, copy, PDF_NAME(Annots));
        pdf_dict_del(ctx, copy, PDF_NAME(StructParents));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, copy);
        fz_rethrow(ctx);
    }
    return pdf_add_object_drop(ctx, doc, copy);
}

// The source's outline under an item named `title`; an outline that cannot be read is left out
// rather than the pages, which are in place already.
void AppendOutlineIfReadable(fz_context* ctx, const PageCopy& pages, const char* title) {
    fz_try(ctx) {
        AppendOutline(ctx, pages, title);
    }
    fz_catch(ctx) {
        fz_warn(ctx, "outline not copied: %s", fz_caught_message(ctx));
    }
}

// Copies the pages `pages` of `source` to `index`, `index + 1`, ... of `target`, and with an
// `outlineTitle` the source's outline too. The page lists are sized by the caller, so nothing
// here allocates outside MuPDF.
void CopyPages(fz_context* ctx, pdf_document* source, pdf_document* target,
               const std::vector<std::uint32_t>& pages, int index, const char* outlineTitle,
               std::vector<int>& sourceNumbers, std::vector<pdf_obj*>& sourcePages,
               std::vector<pdf_obj*>& targetPages) {
    const int count = int(pages.size());
    pdf_graft_map* map = nullptr;
    fz_var(map);
    fz_try(ctx) {
        // Read every source page before the first insertion shifts indexes within one document.
        for (int i = 0; i < count; ++i) {
            sourcePages[i] = pdf_lookup_page_obj(ctx, source, int(pages[i]));
            sourceNumbers[i] = pdf_to_num(ctx, sourcePages[i]);
        }
        map = pdf_new_graft_map(ctx, target);
        for (int i = 0; i < count; ++i) {
            if (source == target) {
                pdf_obj* copy = DuplicatePage(ctx, target, sourcePages[i]);
                fz_try(ctx) {
                    pdf_insert_page(ctx, target, index + i, copy);
                }
                fz_always(ctx) {
                    pdf_drop_obj(ctx, copy);
                }
                fz_catch(ctx) {
                    fz_rethrow(ctx);
                }
            } else {
                pdf_graft_mapped_page(ctx, map, index + i, source, int(pages[i]));
            }
            targetPages[i] = pdf_lookup_page_obj(ctx, target, index + i);
        }
        // Within one document links keep their targets; between documents they follow copies.
        const PageCopy copied{
            map, source, target, {sourceNumbers.data(), targetPages.data(), count}};
        for (int i = 0; i < count; ++i)
            CopyPageAnnotations(ctx, copied, sourcePages[i], targetPages[i]);
        if (outlineTitle && source != target) AppendOutlineIfReadable(ctx, copied, outlineTitle);
    }
    fz_always(ctx) {
        pdf_drop_graft_map(ctx, map);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

class PageImporter : public IPageImporter {
public:
    void ImportPages(IDocument& source, IDocument& destination,
                     const std::vector<std::uint32_t>& pages, int index) override {
        Import(source, destination, pages, index, nullptr);
    }

    void ImportAllPages(IDocument& source, IDocument& destination, int index) override {
        std::vector<std::uint32_t> pages(std::size_t(StateOf(source).PageCount()));
        std::iota(pages.begin(), pages.end(), 0u);
        // A whole document brings its bookmarks, gathered under its file's name.
        const std::string title = source.GetPath().stem();
        Import(source, destination, pages, index, title.c_str());
    }

private:
    void Import(IDocument& source, IDocument& destination, const std::vector<std::uint32_t>& pages,
                int index, const char* outlineTitle) {
        DocumentState& from = StateOf(source);
        DocumentState& to = StateOf(destination);
        if (index < 0 || index > to.PageCount())
            ThrowEngineError("Insertion index outside the document", ErrorCode::Argument);
        for (std::uint32_t page : pages)
            if (page >= std::uint32_t(from.PageCount()))
                ThrowEngineError("Page to copy outside the document", ErrorCode::Argument);
        if (pages.empty()) return;
        to.CheckRoomForPages(pages.size());
        CheckSourceAsOpened(from, "copy pages");

        std::vector<int> sourceNumbers(pages.size());
        std::vector<pdf_obj*> sourcePages(pages.size());
        std::vector<pdf_obj*> targetPages(pages.size());
        RunGuarded(to.ctx(), "Cannot copy pages", ErrorCode::Unknown, [&] {
            CopyPages(to.ctx(), from.doc(), to.doc(), pages, index, outlineTitle, sourceNumbers,
                      sourcePages, targetPages);
        });
        to.RefreshPageCount();
    }
};

}  // namespace

std::unique_ptr<IPageImporter> CreatePageImporter() {
    return std::make_unique<PageImporter>();
}

void NestOutline(IDocument& document, const std::string& title) {
    DocumentState& state = StateOf(document);
    RunGuarded(state.ctx(), "Cannot gather the bookmarks", ErrorCode::Unknown,
               [&] { NestOutline(state.ctx(), state.doc(), title.c_str()); });
}

}  // namespace Kestrix::PDF::Pdfium
