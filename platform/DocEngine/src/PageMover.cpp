/*
 * Moves pages by taking their objects out of the page tree and inserting the same objects
 * elsewhere, so object numbers and references to them stay valid. The request is checked in full
 * before anything changes. The pages are then held, freed from inherited values, deleted and
 * inserted again. Finally the numbers of open pages and the document's page count are brought up
 * to date.
 */
#include "PageMover.h"

#include <algorithm>
#include <functional>
#include <string>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

void CheckMove(const DocumentState& document, const std::vector<std::uint32_t>& pages,
               std::uint32_t insertionIndex) {
    const auto count = std::uint32_t(document.PageCount());
    if (pages.empty()) ThrowEngineError("No pages to move", ErrorCode::Argument);
    // Finds a neighbour that is not larger than the one before, as in {1, 3, 3}. With strict order
    // the last entry is the largest, so checking it alone covers the range.
    if (std::adjacent_find(pages.begin(), pages.end(), std::greater_equal<>()) != pages.end())
        ThrowEngineError("Pages to move must be ascending without repeats", ErrorCode::Argument);
    if (pages.back() >= count)
        ThrowEngineError("Page " + std::to_string(pages.back()) + " is outside the document",
                         ErrorCode::Argument);
    // The insertion index counts the pages left after removal: moving 3 of 10 allows 0 to 7. The
    // subtraction cannot wrap, since distinct pages below `count` number at most `count`.
    if (insertionIndex > count - std::uint32_t(pages.size()))
        ThrowEngineError("Insertion index outside the document", ErrorCode::Argument);
}

// A page under a new parent would lose what it inherited from the old one.
void MakeInheritedExplicit(fz_context* ctx, pdf_obj* page) {
    pdf_obj* const keys[] = {PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate),
                             PDF_NAME(Resources)};
    for (pdf_obj* key : keys) {
        // A value of the page's own wins over an inherited one.
        if (pdf_dict_get(ctx, page, key)) continue;
        pdf_obj* inherited = pdf_dict_get_inheritable(ctx, page, key);
        if (inherited) pdf_dict_put(ctx, page, key, inherited);
    }
}

// MuPDF hands out an open page again when its number is asked for; after a reorder the
// numbers of pages still open must follow their objects.
void RenumberOpenPages(fz_context* ctx, pdf_document* doc) {
    for (fz_page* open = doc->super.open; open; open = open->next) {
        // Works because the fz_page is the first member of pdf_page.
        pdf_page* page = reinterpret_cast<pdf_page*>(open);
        int number = -1;
        fz_try(ctx) {
            number = pdf_lookup_page_number(ctx, doc, page->obj);
        }
        // A page that cannot be found gets -1. Catching here keeps one failure from stopping the
        // loop or escaping the caller's fz_always.
        fz_catch(ctx) {
            number = -1;
        }
        open->number = number;
    }
}

}  // namespace

void MovePageObjects(DocumentState& document, const std::vector<std::uint32_t>& sortedPages,
                     std::uint32_t insertionIndex) {
    CheckMove(document, sortedPages, insertionIndex);
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const std::uint32_t* pages = sortedPages.data();
    const int count = int(sortedPages.size());
    // Allocated before the MuPDF error frames, which leave by longjmp and would skip C++ cleanup.
    // The null entries let the final drop run even if only some pages were kept.
    std::vector<pdf_obj*> objects(sortedPages.size(), nullptr);
    pdf_obj** kept = objects.data();
    RunGuarded(ctx, "Cannot move pages", ErrorCode::Page, [&] {
        fz_try(ctx) {
            for (int i = 0; i < count; ++i) {
                // The extra reference keeps the page object alive once deletion takes it out of
                // the tree.
                kept[i] = pdf_keep_obj(ctx, pdf_lookup_page_obj(ctx, doc, int(pages[i])));
                MakeInheritedExplicit(ctx, kept[i]);
            }
            // Deleting from the back keeps the smaller indexes valid. Moving {1, 3} of A B C D E
            // to 1 leaves A C E, then gives A B D C E.
            for (int i = count - 1; i >= 0; --i) pdf_delete_page(ctx, doc, int(pages[i]));
            for (int i = 0; i < count; ++i)
                pdf_insert_page(ctx, doc, int(insertionIndex) + i, kept[i]);
        }
        fz_always(ctx) {
            for (int i = 0; i < count; ++i) pdf_drop_obj(ctx, kept[i]);
            // Done on failure too, as some pages may already have moved.
            RenumberOpenPages(ctx, doc);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    document.RefreshPageCount();
}

}  // namespace Kestrix::PDF::Pdfium
