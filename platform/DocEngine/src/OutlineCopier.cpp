#include "OutlineCopier.h"

#include <algorithm>

namespace Kestrix::PDF::Pdfium {

namespace {

// Deeper outlines are cut there: every level costs a MuPDF error frame.
constexpr int kMaxDepth = 32;

pdf_obj* OutlineRoot(fz_context* ctx, pdf_document* document) {
    return pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Root/Outlines");
}

// A broken sibling chain may loop: no real outline has this many items on one level.
constexpr int kMaxSiblings = 1 << 20;

// Items visible below an open parent whose first child is `first`.
int VisibleItems(fz_context* ctx, pdf_obj* first) {
    int visible = 0;
    for (int n = 0; pdf_is_dict(ctx, first) && n < kMaxSiblings; ++n) {
        visible += 1 + std::max(0, pdf_dict_get_int(ctx, first, PDF_NAME(Count)));
        first = pdf_dict_get(ctx, first, PDF_NAME(Next));
    }
    return visible;
}

// Links `item` as the last child of `parent`.
void AppendChild(fz_context* ctx, pdf_obj* parent, pdf_obj* item) {
    pdf_obj* last = pdf_dict_get(ctx, parent, PDF_NAME(Last));
    pdf_dict_put(ctx, item, PDF_NAME(Parent), parent);
    if (pdf_is_dict(ctx, last)) {
        pdf_dict_put(ctx, item, PDF_NAME(Prev), last);
        pdf_dict_put(ctx, last, PDF_NAME(Next), item);
    } else {
        pdf_dict_put(ctx, parent, PDF_NAME(First), item);
    }
    pdf_dict_put(ctx, parent, PDF_NAME(Last), item);
}

int CopyItems(fz_context* ctx, const PageCopy& pages, pdf_obj* first, pdf_obj* parent, int depth);

// The copy of one item with its children, appended to `parent`; returns the items it shows
// while `parent` is open.
int CopyItem(fz_context* ctx, const PageCopy& pages, pdf_obj* item, pdf_obj* parent, int depth) {
    pdf_obj* copy = pdf_add_new_dict(ctx, pages.target, 8);
    int visible = 1;
    fz_try(ctx) {
        pdf_obj* const plain[] = {PDF_NAME(Title), PDF_NAME(C), PDF_NAME(F)};
        for (pdf_obj* key : plain) {
            pdf_obj* value = pdf_dict_get(ctx, item, key);
            if (value)
                pdf_dict_put_drop(ctx, copy, key, pdf_graft_mapped_object(ctx, pages.map, value));
        }
        // An item whose place stayed behind still shows, without leading anywhere.
        if (pdf_obj* destination = pdf_dict_get(ctx, item, PDF_NAME(Dest))) {
            if (pdf_obj* copied = CopyDestination(ctx, pages, destination))
                pdf_dict_put_drop(ctx, copy, PDF_NAME(Dest), copied);
        } else if (pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A))) {
            if (pdf_obj* copied = CopyAction(ctx, pages, action))
                pdf_dict_put_drop(ctx, copy, PDF_NAME(A), copied);
        }
        AppendChild(ctx, parent, copy);
        pdf_obj* children = pdf_dict_get(ctx, item, PDF_NAME(First));
        if (pdf_is_dict(ctx, children) && depth < kMaxDepth) {
            const int shown = CopyItems(ctx, pages, children, copy, depth + 1);
            const bool open = pdf_dict_get_int(ctx, item, PDF_NAME(Count)) > 0;
            if (shown > 0) pdf_dict_put_int(ctx, copy, PDF_NAME(Count), open ? shown : -shown);
            if (open) visible += shown;
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return visible;
}

// Copies `first` and its siblings below `parent`; returns the items they show.
int CopyItems(fz_context* ctx, const PageCopy& pages, pdf_obj* first, pdf_obj* parent, int depth) {
    int visible = 0;
    fz_try(ctx) {
        // Marks stop a sibling chain that loops back.
        for (pdf_obj* item = first; pdf_is_dict(ctx, item) && !pdf_mark_obj(ctx, item);
             item = pdf_dict_get(ctx, item, PDF_NAME(Next)))
            visible += CopyItem(ctx, pages, item, parent, depth);
    }
    fz_always(ctx) {
        for (pdf_obj* item = first; pdf_is_dict(ctx, item) && pdf_obj_marked(ctx, item);
             item = pdf_dict_get(ctx, item, PDF_NAME(Next)))
            pdf_unmark_obj(ctx, item);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return visible;
}

// A new outline item titled `title` leading to the page object `page`; the caller drops it.
pdf_obj* NewFileItem(fz_context* ctx, pdf_document* document, const char* title, pdf_obj* page) {
    pdf_obj* item = pdf_add_new_dict(ctx, document, 6);
    fz_try(ctx) {
        pdf_dict_put_text_string(ctx, item, PDF_NAME(Title), title);
        pdf_obj* destination = pdf_dict_put_array(ctx, item, PDF_NAME(Dest), 2);
        pdf_array_push(ctx, destination, page);
        pdf_array_push(ctx, destination, PDF_NAME(Fit));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, item);
        fz_rethrow(ctx);
    }
    return item;
}

}  // namespace

void NestOutline(fz_context* ctx, pdf_document* document, const char* title) {
    pdf_obj* outlines = OutlineRoot(ctx, document);
    pdf_obj* first = pdf_dict_get(ctx, outlines, PDF_NAME(First));
    if (!pdf_is_dict(ctx, first) || pdf_count_pages(ctx, document) == 0) return;
    pdf_obj* fileItem = NewFileItem(ctx, document, title, pdf_lookup_page_obj(ctx, document, 0));
    fz_try(ctx) {
        const int shown = VisibleItems(ctx, first);
        pdf_dict_put(ctx, fileItem, PDF_NAME(Parent), outlines);
        pdf_dict_put(ctx, fileItem, PDF_NAME(First), first);
        pdf_dict_put(ctx, fileItem, PDF_NAME(Last), pdf_dict_get(ctx, outlines, PDF_NAME(Last)));
        pdf_dict_put_int(ctx, fileItem, PDF_NAME(Count), shown);
        pdf_obj* item = first;
        for (int n = 0; pdf_is_dict(ctx, item) && n < kMaxSiblings; ++n) {
            pdf_dict_put(ctx, item, PDF_NAME(Parent), fileItem);
            item = pdf_dict_get(ctx, item, PDF_NAME(Next));
        }
        pdf_dict_put(ctx, outlines, PDF_NAME(First), fileItem);
        pdf_dict_put(ctx, outlines, PDF_NAME(Last), fileItem);
        pdf_dict_put_int(ctx, outlines, PDF_NAME(Count), 1 + shown);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, fileItem);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void AppendOutline(fz_context* ctx, const PageCopy& pages, const char* title) {
    pdf_obj* sourceFirst = pdf_dict_get(ctx, OutlineRoot(ctx, pages.source), PDF_NAME(First));
    if (!pdf_is_dict(ctx, sourceFirst) || pages.pages.count == 0) return;

    pdf_obj* outlines = OutlineRoot(ctx, pages.target);
    if (!pdf_is_dict(ctx, outlines)) {
        outlines = pdf_add_new_dict(ctx, pages.target, 4);
        fz_try(ctx) {
            pdf_dict_put(ctx, outlines, PDF_NAME(Type), PDF_NAME(Outlines));
            pdf_dict_put(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pages.target), PDF_NAME(Root)),
                         PDF_NAME(Outlines), outlines);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, outlines);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        outlines = OutlineRoot(ctx, pages.target);
    }
    const int shownBefore = VisibleItems(ctx, pdf_dict_get(ctx, outlines, PDF_NAME(First)));
    if (!*title) {
        // A document without a file name has nothing to name its item after.
        const int shown = CopyItems(ctx, pages, sourceFirst, outlines, 0);
        pdf_dict_put_int(ctx, outlines, PDF_NAME(Count), shownBefore + shown);
        return;
    }

    pdf_obj* fileItem = NewFileItem(ctx, pages.target, title, pages.pages.targets[0]);
    fz_try(ctx) {
        AppendChild(ctx, outlines, fileItem);
        // The file's items show as they did in the file.
        const int shown = CopyItems(ctx, pages, sourceFirst, fileItem, 1);
        pdf_dict_put_int(ctx, fileItem, PDF_NAME(Count), shown);
        pdf_dict_put_int(ctx, outlines, PDF_NAME(Count), shownBefore + 1 + shown);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, fileItem);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace Kestrix::PDF::Pdfium
