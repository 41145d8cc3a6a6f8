#include "RemovedPages.h"

#include <glog/logging.h>

#include <set>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr int kMaxTreeDepth = 64;  // name and field trees are shallow; deeper ones are broken

class RemovedPageSet {
public:
    RemovedPageSet(fz_context* ctx, pdf_document* doc, const std::set<int>& removed)
        : m_ctx(ctx), m_doc(doc) {
        std::set<int> live;
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i)
            live.insert(pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, i)));
        for (int number : removed)
            if (!live.count(number)) m_pages.insert(number);
    }

    bool empty() const { return m_pages.empty(); }
    bool IsRemoved(pdf_obj* object) const {
        return pdf_is_indirect(m_ctx, object) && m_pages.count(pdf_to_num(m_ctx, object)) != 0;
    }
    const std::set<int>& pages() const { return m_pages; }

    // A destination (explicit, named, or a dictionary holding one) whose page was removed.
    bool LeadsToRemovedPage(pdf_obj* dest) const {
        for (int depth = 0; depth < 4 && dest; ++depth) {
            if (pdf_is_name(m_ctx, dest) || pdf_is_string(m_ctx, dest))
                dest = pdf_lookup_dest(m_ctx, m_doc, dest);
            else if (pdf_is_dict(m_ctx, dest))
                dest = pdf_dict_get(m_ctx, dest, PDF_NAME(D));
            else
                break;
        }
        return pdf_is_array(m_ctx, dest) && IsRemoved(pdf_array_get(m_ctx, dest, 0));
    }

    // An action or link target of `holder` (its /Dest, or the /D of a GoTo action) that leads
    // to a removed page.
    bool TargetsRemovedPage(pdf_obj* holder) const {
        pdf_obj* dest = pdf_dict_get(m_ctx, holder, PDF_NAME(Dest));
        if (dest) return LeadsToRemovedPage(dest);
        pdf_obj* action = pdf_dict_get(m_ctx, holder, PDF_NAME(A));
        return pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)) &&
               LeadsToRemovedPage(pdf_dict_get(m_ctx, action, PDF_NAME(D)));
    }

private:
    fz_context* m_ctx;
    pdf_document* m_doc;
    std::set<int> m_pages;
};

// Items keep their titles and children; only the target goes, so the outline stays whole.
void ClearOutlineTargets(fz_context* ctx, const RemovedPageSet& removed, pdf_obj* item,
                         std::set<int>& seen) {
    for (; pdf_is_dict(ctx, item); item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        if (pdf_is_indirect(ctx, item) && !seen.insert(pdf_to_num(ctx, item)).second) return;
        if (removed.TargetsRemovedPage(item)) {
            pdf_dict_del(ctx, item, PDF_NAME(Dest));
            pdf_dict_del(ctx, item, PDF_NAME(A));
        }
        ClearOutlineTargets(ctx, removed, pdf_dict_get(ctx, item, PDF_NAME(First)), seen);
    }
}

void RemoveLinksOfLivePages(fz_context* ctx, pdf_document* doc, const RemovedPageSet& removed) {
    const int count = pdf_count_pages(ctx, doc);
    for (int page = 0; page < count; ++page) {
        pdf_obj* annotations =
            pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, page), PDF_NAME(Annots));
        for (int i = pdf_array_len(ctx, annotations) - 1; i >= 0; --i) {
            pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype)),
                            PDF_NAME(Link)) &&
                removed.TargetsRemovedPage(annotation))
                pdf_array_delete(ctx, annotations, i);
        }
    }
}

void RemoveFromNameTree(fz_context* ctx, const RemovedPageSet& removed, pdf_obj* node, int depth) {
    if (!pdf_is_dict(ctx, node) || depth > kMaxTreeDepth) return;
    pdf_obj* names = pdf_dict_get(ctx, node, PDF_NAME(Names));
    for (int i = pdf_array_len(ctx, names) - 2; i >= 0; i -= 2) {
        if (!removed.LeadsToRemovedPage(pdf_array_get(ctx, names, i + 1))) continue;
        pdf_array_delete(ctx, names, i + 1);
        pdf_array_delete(ctx, names, i);
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
        RemoveFromNameTree(ctx, removed, pdf_array_get(ctx, kids, i), depth + 1);
}

void RemoveNamedDestinations(fz_context* ctx, const RemovedPageSet& removed, pdf_obj* root) {
    pdf_obj* dests = pdf_dict_get(ctx, root, PDF_NAME(Dests));
    for (int i = pdf_dict_len(ctx, dests) - 1; i >= 0; --i)
        if (removed.LeadsToRemovedPage(pdf_dict_get_val(ctx, dests, i)))
            pdf_dict_del(ctx, dests, pdf_dict_get_key(ctx, dests, i));
    RemoveFromNameTree(ctx, removed,
                       pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Names)), PDF_NAME(Dests)),
                       0);
}

std::set<int> AnnotationsOfRemovedPages(fz_context* ctx, pdf_document* doc,
                                        const RemovedPageSet& removed) {
    std::set<int> numbers;
    for (int page : removed.pages()) {
        pdf_obj* object = pdf_new_indirect(ctx, doc, page, 0);
        fz_try(ctx) {
            pdf_obj* annotations = pdf_dict_get(ctx, object, PDF_NAME(Annots));
            for (int i = 0; i < pdf_array_len(ctx, annotations); ++i) {
                pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
                if (pdf_is_indirect(ctx, annotation)) numbers.insert(pdf_to_num(ctx, annotation));
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, object);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    return numbers;
}

// Removes the fields whose widgets were on removed pages, and parents left without kids.
void RemoveFields(fz_context* ctx, pdf_obj* fields, const RemovedPageSet& removed,
                  const std::set<int>& widgets, int depth) {
    if (depth > kMaxTreeDepth) return;
    for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        const bool onRemovedPage =
            (pdf_is_indirect(ctx, field) && widgets.count(pdf_to_num(ctx, field))) ||
            removed.IsRemoved(pdf_dict_get(ctx, field, PDF_NAME(P)));
        pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        if (!onRemovedPage && kids) {
            RemoveFields(ctx, kids, removed, widgets, depth + 1);
            if (pdf_array_len(ctx, kids) > 0) continue;
        } else if (!onRemovedPage) {
            continue;
        }
        pdf_array_delete(ctx, fields, i);
    }
}

void DropTargets(fz_context* ctx, pdf_document* doc, const RemovedPageSet& removed) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    std::set<int> seen;
    ClearOutlineTargets(
        ctx, removed,
        pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Outlines)), PDF_NAME(First)), seen);
    RemoveLinksOfLivePages(ctx, doc, removed);
    pdf_obj* open = pdf_dict_gets(ctx, root, "OpenAction");
    const bool opensRemovedPage =
        pdf_is_array(ctx, open)
            ? removed.LeadsToRemovedPage(open)
            : pdf_name_eq(ctx, pdf_dict_get(ctx, open, PDF_NAME(S)), PDF_NAME(GoTo)) &&
                  removed.LeadsToRemovedPage(pdf_dict_get(ctx, open, PDF_NAME(D)));
    if (opensRemovedPage) pdf_dict_dels(ctx, root, "OpenAction");
    // Names last: the links above may have reached their pages through them.
    RemoveNamedDestinations(ctx, removed, root);
    RemoveFields(ctx,
                 pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(AcroForm)), PDF_NAME(Fields)),
                 removed, AnnotationsOfRemovedPages(ctx, doc, removed), 0);
}

// Direct parts of `object` that refer to removed pages lose that reference.
void ClearReferences(fz_context* ctx, const RemovedPageSet& removed, pdf_obj* object) {
    if (pdf_is_dict(ctx, object)) {
        for (int i = pdf_dict_len(ctx, object) - 1; i >= 0; --i) {
            pdf_obj* value = pdf_dict_get_val(ctx, object, i);
            if (removed.IsRemoved(value))
                pdf_dict_del(ctx, object, pdf_dict_get_key(ctx, object, i));
            else if (!pdf_is_indirect(ctx, value))
                ClearReferences(ctx, removed, value);
        }
    } else if (pdf_is_array(ctx, object)) {
        for (int i = 0; i < pdf_array_len(ctx, object); ++i) {
            pdf_obj* value = pdf_array_get(ctx, object, i);
            if (removed.IsRemoved(value))
                pdf_array_put(ctx, object, i, PDF_NULL);
            else if (!pdf_is_indirect(ctx, value))
                ClearReferences(ctx, removed, value);
        }
    }
}

void ClearAllReferences(fz_context* ctx, pdf_document* doc, const RemovedPageSet& removed) {
    const int count = pdf_xref_len(ctx, doc);
    for (int number = 1; number < count; ++number) {
        if (removed.pages().count(number)) continue;
        pdf_obj* object = pdf_new_indirect(ctx, doc, number, 0);
        fz_try(ctx) {
            ClearReferences(ctx, removed, pdf_resolve_indirect(ctx, object));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, object);
        }
        fz_catch(ctx) {
            // A damaged object stays as it is; it cannot point anywhere useful anyway.
        }
    }
}

// Best effort: a damaged outline or name tree must not keep the user from saving or following
// links, so a failure here is only logged.
template <class Work>
void WithRemovedPages(DocumentState& document, const char* operation, Work work) {
    fz_context* ctx = document.ctx();
    try {
        RunGuarded(ctx, operation, ErrorCode::Unknown, [&] {
            const RemovedPageSet removed(ctx, document.doc(), document.RemovedPages());
            if (!removed.empty()) work(ctx, document.doc(), removed);
        });
    } catch (const std::exception& error) {
        LOG(WARNING) << error.what();
    }
}

}  // namespace

void NoteRemovedPage(DocumentState& document, int objectNumber) {
    if (objectNumber <= 0) return;
    document.RemovedPages().insert(objectNumber);
    document.SetReferencesToRemovedPagesPending(true);
}

void DropLinksToRemovedPages(DocumentState& document) {
    if (!document.ReferencesToRemovedPagesPending()) return;
    WithRemovedPages(document, "Cannot drop links to removed pages", DropTargets);
    document.SetReferencesToRemovedPagesPending(false);
}

void DetachRemovedPages(DocumentState& document) {
    DropLinksToRemovedPages(document);
    WithRemovedPages(document, "Cannot detach removed pages", ClearAllReferences);
    // Nothing reaches those pages any more, so later writes need not look for them again.
    document.RemovedPages().clear();
}

}  // namespace Kestrix::PDF::Pdfium
