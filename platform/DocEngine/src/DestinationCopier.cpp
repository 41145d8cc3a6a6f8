#include "DestinationCopier.h"

namespace Kestrix::PDF::Pdfium {

namespace {

pdf_obj* CopiedPageFor(fz_context* ctx, pdf_obj* pageReference, const CopiedPages& pages) {
    const int number = pdf_to_num(ctx, pageReference);
    for (int i = 0; i < pages.count; ++i)
        if (pages.sourceNumbers[i] == number) return pages.targets[i];
    return nullptr;
}

bool IsPage(fz_context* ctx, pdf_obj* obj) {
    return pdf_is_dict(ctx, obj) &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
}

// The explicit destination [page /Kind ...] that `destination` stands for in `document`, or
// null. A name is looked up in the document's destinations; a destination dictionary holds the
// explicit one under /D.
pdf_obj* ExplicitDestination(fz_context* ctx, pdf_document* document, pdf_obj* destination) {
    if (pdf_is_name(ctx, destination) || pdf_is_string(ctx, destination))
        destination = pdf_lookup_dest(ctx, document, destination);
    if (pdf_is_dict(ctx, destination)) destination = pdf_dict_get(ctx, destination, PDF_NAME(D));
    return pdf_is_array(ctx, destination) ? destination : nullptr;
}

// The copy of the page an explicit destination starts with: a page object of the source, or
// a page number, which some producers write for pages of the same document.
pdf_obj* TargetPageOf(fz_context* ctx, const PageCopy& copy, pdf_obj* destination) {
    pdf_obj* page = pdf_array_get(ctx, destination, 0);
    if (pdf_is_int(ctx, page)) {
        const int number = pdf_to_int(ctx, page);
        if (number < 0 || number >= pdf_count_pages(ctx, copy.source)) return nullptr;
        page = pdf_lookup_page_obj(ctx, copy.source, number);
    }
    return IsPage(ctx, page) ? CopiedPageFor(ctx, page, copy.pages) : nullptr;
}

bool IsGoTo(fz_context* ctx, pdf_obj* action) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo));
}

}  // namespace

pdf_obj* CopyDestination(fz_context* ctx, const PageCopy& copy, pdf_obj* destination) {
    // Within one document every page and name still means what it meant.
    if (copy.source == copy.target)
        return pdf_is_indirect(ctx, destination) ? pdf_keep_obj(ctx, destination)
                                                 : pdf_deep_copy_obj(ctx, destination);
    pdf_obj* explicitDestination = ExplicitDestination(ctx, copy.source, destination);
    if (!explicitDestination) return nullptr;
    pdf_obj* copiedPage = TargetPageOf(ctx, copy, explicitDestination);
    if (!copiedPage) return nullptr;
    const int length = pdf_array_len(ctx, explicitDestination);
    pdf_obj* result = pdf_new_array(ctx, copy.target, length);
    fz_try(ctx) {
        pdf_array_push(ctx, result, copiedPage);
        for (int i = 1; i < length; ++i)
            pdf_array_push_drop(
                ctx, result,
                pdf_graft_mapped_object(ctx, copy.map, pdf_array_get(ctx, explicitDestination, i)));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, result);
        fz_rethrow(ctx);
    }
    return result;
}

pdf_obj* CopyAction(fz_context* ctx, const PageCopy& copy, pdf_obj* action) {
    if (!pdf_is_dict(ctx, action)) return nullptr;
    // Only a GoTo leads into this document; the /D of a remote GoTo names a place in another.
    const bool local = IsGoTo(ctx, action);
    pdf_obj* result = pdf_new_dict(ctx, copy.target, 4);
    fz_try(ctx) {
        for (int i = 0; i < pdf_dict_len(ctx, action); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, action, i);
            pdf_obj* value = pdf_dict_get_val(ctx, action, i);
            if (pdf_name_eq(ctx, key, PDF_NAME(Next))) continue;
            pdf_obj* copied = local && pdf_name_eq(ctx, key, PDF_NAME(D))
                                  ? CopyDestination(ctx, copy, value)
                                  : pdf_graft_mapped_object(ctx, copy.map, value);
            if (!copied) fz_throw(ctx, FZ_ERROR_MINOR, "link leads to a page left behind");
            pdf_dict_put_drop(ctx, result, key, copied);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, result);
        if (fz_caught(ctx) != FZ_ERROR_MINOR) fz_rethrow(ctx);
        result = nullptr;
    }
    return result;
}

}  // namespace Kestrix::PDF::Pdfium
