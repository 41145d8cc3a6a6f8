#include "RemovedPages.h"

#include <glog/logging.h>

#include <cstring>
#include <vector>

#include "docengine/EngineError.h"

// MuPDF reports errors by longjmp, which skips destructors. So every container here is made
// before the guarded MuPDF work that fills or reads it, and that work only indexes into it.

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr int kMaxTreeDepth = 64;  // name and field trees are shallow; deeper ones are broken

// A mark per object number of the document.
class ObjectMarks {
public:
    explicit ObjectMarks(int objects) : m_marks(std::size_t(std::max(objects, 0)), 0) {}

    bool Has(fz_context* ctx, pdf_obj* object) const {
        return pdf_is_indirect(ctx, object) && Has(pdf_to_num(ctx, object));
    }
    bool Has(int number) const { return InRange(number) && m_marks[std::size_t(number)]; }
    void Set(int number, bool mark) {
        if (InRange(number)) m_marks[std::size_t(number)] = mark ? 1 : 0;
    }
    // Marks `number`; false when it was marked already. A number outside the document cannot
    // be told apart and counts as new every time.
    bool Visit(int number) {
        if (!InRange(number)) return true;
        const bool first = !m_marks[std::size_t(number)];
        m_marks[std::size_t(number)] = 1;
        return first;
    }
    bool Any() const {
        for (char mark : m_marks)
            if (mark) return true;
        return false;
    }
    int size() const { return int(m_marks.size()); }

private:
    bool InRange(int number) const { return number > 0 && std::size_t(number) < m_marks.size(); }
    std::vector<char> m_marks;
};

int CountObjects(DocumentState& document) {
    int count = 0;
    RunGuarded(document.ctx(), "Cannot count objects", ErrorCode::Format,
               [&] { count = pdf_xref_len(document.ctx(), document.doc()); });
    return count;
}

void MarkAnnotations(fz_context* ctx, pdf_obj* page, ObjectMarks& marks, bool mark) {
    pdf_obj* annotations = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    for (int i = 0; i < pdf_array_len(ctx, annotations); ++i) {
        pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
        if (pdf_is_indirect(ctx, annotation)) marks.Set(pdf_to_num(ctx, annotation), mark);
    }
}

// The page objects taken out of the page tree and not put back, the annotations that only
// they showed, and the form fields that leave with them.
class RemovedObjects {
public:
    static RemovedObjects Collect(DocumentState& document) {
        fz_context* ctx = document.ctx();
        pdf_document* doc = document.doc();
        RemovedObjects removed(CountObjects(document));
        const std::vector<int> noted(document.RemovedPages().begin(),
                                     document.RemovedPages().end());
        for (int number : noted) removed.m_pages.Set(number, true);
        // The tree's own count may claim pages it does not hold; the state counts those it does.
        const int live = document.PageCount();
        RunGuarded(ctx, "Cannot read the page tree", ErrorCode::Format, [&] {
            for (int i = 0; i < live; ++i)
                removed.m_pages.Set(pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, i)), false);
        });
        if (!removed.m_pages.Any()) return removed;
        RunGuarded(ctx, "Cannot read annotations of removed pages", ErrorCode::Format, [&] {
            for (int number : noted) {
                if (!removed.m_pages.Has(number)) continue;
                pdf_obj* page = pdf_load_object(ctx, doc, number);
                fz_try(ctx) {
                    MarkAnnotations(ctx, page, removed.m_gone, true);
                }
                fz_always(ctx) {
                    pdf_drop_obj(ctx, page);
                }
                fz_catch(ctx) {
                    fz_rethrow(ctx);
                }
            }
            // An annotation that a remaining page shows as well stays.
            for (int i = 0; i < live; ++i)
                MarkAnnotations(ctx, pdf_lookup_page_obj(ctx, doc, i), removed.m_gone, false);
        });
        return removed;
    }

    bool empty() const { return !m_pages.Any(); }
    bool IsRemovedPage(fz_context* ctx, pdf_obj* object) const { return m_pages.Has(ctx, object); }
    // A removed page, or an object that only a removed page used.
    bool IsGone(fz_context* ctx, pdf_obj* object) const {
        return m_pages.Has(ctx, object) || m_gone.Has(ctx, object);
    }
    bool IsGone(int number) const { return m_pages.Has(number) || m_gone.Has(number); }
    void MarkGone(fz_context* ctx, pdf_obj* object) {
        if (pdf_is_indirect(ctx, object)) m_gone.Set(pdf_to_num(ctx, object), true);
    }
    int objects() const { return m_pages.size(); }

private:
    explicit RemovedObjects(int objects) : m_pages(objects), m_gone(objects) {}

    ObjectMarks m_pages;
    ObjectMarks m_gone;
};

// A destination (explicit, named, or a dictionary holding one) whose page was removed.
bool LeadsToRemovedPage(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed,
                        pdf_obj* dest) {
    for (int depth = 0; depth < 4 && dest; ++depth) {
        if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
            dest = pdf_lookup_dest(ctx, doc, dest);
        else if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        else
            break;
    }
    return pdf_is_array(ctx, dest) && removed.IsRemovedPage(ctx, pdf_array_get(ctx, dest, 0));
}

// An action or link target of `holder` (its /Dest, or the /D of a GoTo action) that leads to a
// removed page.
bool TargetsRemovedPage(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed,
                        pdf_obj* holder) {
    pdf_obj* dest = pdf_dict_get(ctx, holder, PDF_NAME(Dest));
    if (dest) return LeadsToRemovedPage(ctx, doc, removed, dest);
    pdf_obj* action = pdf_dict_get(ctx, holder, PDF_NAME(A));
    return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)) &&
           LeadsToRemovedPage(ctx, doc, removed, pdf_dict_get(ctx, action, PDF_NAME(D)));
}

// Items keep their titles and children; only the target goes, so the outline stays whole.
void ClearOutlineTargets(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed,
                         pdf_obj* item, ObjectMarks& seen) {
    for (; pdf_is_dict(ctx, item); item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        if (pdf_is_indirect(ctx, item) && !seen.Visit(pdf_to_num(ctx, item))) return;
        if (TargetsRemovedPage(ctx, doc, removed, item)) {
            pdf_dict_del(ctx, item, PDF_NAME(Dest));
            pdf_dict_del(ctx, item, PDF_NAME(A));
        }
        ClearOutlineTargets(ctx, doc, removed, pdf_dict_get(ctx, item, PDF_NAME(First)), seen);
    }
}

void RemoveLinksOfLivePages(fz_context* ctx, pdf_document* doc, int pages,
                            const RemovedObjects& removed) {
    for (int page = 0; page < pages; ++page) {
        pdf_obj* annotations =
            pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, page), PDF_NAME(Annots));
        for (int i = pdf_array_len(ctx, annotations) - 1; i >= 0; --i) {
            pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype)),
                            PDF_NAME(Link)) &&
                TargetsRemovedPage(ctx, doc, removed, annotation))
                pdf_array_delete(ctx, annotations, i);
        }
    }
}

void RemoveFromNameTree(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed,
                        pdf_obj* node, int depth) {
    if (!pdf_is_dict(ctx, node) || depth > kMaxTreeDepth) return;
    pdf_obj* names = pdf_dict_get(ctx, node, PDF_NAME(Names));
    for (int i = pdf_array_len(ctx, names) - 2; i >= 0; i -= 2) {
        if (!LeadsToRemovedPage(ctx, doc, removed, pdf_array_get(ctx, names, i + 1))) continue;
        pdf_array_delete(ctx, names, i + 1);
        pdf_array_delete(ctx, names, i);
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
        RemoveFromNameTree(ctx, doc, removed, pdf_array_get(ctx, kids, i), depth + 1);
}

void RemoveNamedDestinations(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed,
                             pdf_obj* root) {
    pdf_obj* dests = pdf_dict_get(ctx, root, PDF_NAME(Dests));
    for (int i = pdf_dict_len(ctx, dests) - 1; i >= 0; --i)
        if (LeadsToRemovedPage(ctx, doc, removed, pdf_dict_get_val(ctx, dests, i)))
            pdf_dict_del(ctx, dests, pdf_dict_get_key(ctx, dests, i));
    RemoveFromNameTree(ctx, doc, removed,
                       pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Names)), PDF_NAME(Dests)),
                       0);
}

// Removes the fields whose widgets were on removed pages, and parents left without kids; each
// is marked gone, so that nothing else keeps it in the file.
void RemoveFields(fz_context* ctx, pdf_obj* fields, RemovedObjects& removed, int depth) {
    if (depth > kMaxTreeDepth) return;
    for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        const bool onRemovedPage =
            removed.IsGone(ctx, field) ||
            removed.IsRemovedPage(ctx, pdf_dict_get(ctx, field, PDF_NAME(P)));
        pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        if (!onRemovedPage && kids) {
            RemoveFields(ctx, kids, removed, depth + 1);
            if (pdf_array_len(ctx, kids) > 0) continue;
        } else if (!onRemovedPage) {
            continue;
        }
        removed.MarkGone(ctx, field);
        pdf_array_delete(ctx, fields, i);
    }
}

// The calculation order lists fields by reference; the removed ones leave it.
void RemoveFromCalculationOrder(fz_context* ctx, pdf_obj* order, const RemovedObjects& removed) {
    for (int i = pdf_array_len(ctx, order) - 1; i >= 0; --i)
        if (removed.IsGone(ctx, pdf_array_get(ctx, order, i))) pdf_array_delete(ctx, order, i);
}

void DropTargets(fz_context* ctx, pdf_document* doc, int pages, RemovedObjects& removed,
                 ObjectMarks& seen) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    ClearOutlineTargets(
        ctx, doc, removed,
        pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Outlines)), PDF_NAME(First)), seen);
    RemoveLinksOfLivePages(ctx, doc, pages, removed);
    pdf_obj* open = pdf_dict_gets(ctx, root, "OpenAction");
    const bool opensRemovedPage =
        pdf_is_array(ctx, open)
            ? LeadsToRemovedPage(ctx, doc, removed, open)
            : pdf_name_eq(ctx, pdf_dict_get(ctx, open, PDF_NAME(S)), PDF_NAME(GoTo)) &&
                  LeadsToRemovedPage(ctx, doc, removed, pdf_dict_get(ctx, open, PDF_NAME(D)));
    if (opensRemovedPage) pdf_dict_dels(ctx, root, "OpenAction");
    // Names last: the links above may have reached their pages through them.
    RemoveNamedDestinations(ctx, doc, removed, root);
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    RemoveFields(ctx, pdf_dict_get(ctx, form, PDF_NAME(Fields)), removed, 0);
    RemoveFromCalculationOrder(ctx, pdf_dict_gets(ctx, form, "CO"), removed);
}

// An object reference of the structure tree to a gone object: it goes as a whole, since a
// reference to nothing means nothing.
bool IsReferenceToGone(fz_context* ctx, const RemovedObjects& removed, pdf_obj* value) {
    return pdf_is_dict(ctx, value) && !pdf_is_indirect(ctx, value) &&
           std::strcmp(pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(Type))), "OBJR") == 0 &&
           removed.IsGone(ctx, pdf_dict_gets(ctx, value, "Obj"));
}

// Direct parts of `object` that refer to removed objects lose that reference.
void ClearReferences(fz_context* ctx, const RemovedObjects& removed, pdf_obj* object) {
    if (pdf_is_dict(ctx, object)) {
        for (int i = pdf_dict_len(ctx, object) - 1; i >= 0; --i) {
            pdf_obj* value = pdf_dict_get_val(ctx, object, i);
            if (removed.IsGone(ctx, value) || IsReferenceToGone(ctx, removed, value))
                pdf_dict_del(ctx, object, pdf_dict_get_key(ctx, object, i));
            else if (!pdf_is_indirect(ctx, value))
                ClearReferences(ctx, removed, value);
        }
    } else if (pdf_is_array(ctx, object)) {
        for (int i = pdf_array_len(ctx, object) - 1; i >= 0; --i) {
            pdf_obj* value = pdf_array_get(ctx, object, i);
            if (IsReferenceToGone(ctx, removed, value))
                pdf_array_delete(ctx, object, i);
            else if (removed.IsGone(ctx, value))
                pdf_array_put(ctx, object, i, PDF_NULL);
            else if (!pdf_is_indirect(ctx, value))
                ClearReferences(ctx, removed, value);
        }
    }
}

void ClearAllReferences(fz_context* ctx, pdf_document* doc, const RemovedObjects& removed) {
    for (int number = 1; number < removed.objects(); ++number) {
        if (removed.IsGone(number)) continue;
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
void BestEffort(Work work) {
    try {
        work();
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

bool HasRemovedPages(DocumentState& document) {
    if (document.RemovedPages().empty()) return false;
    bool any = true;  // what cannot be read counts as removed, so signatures are not promised
    BestEffort([&] { any = !RemovedObjects::Collect(document).empty(); });
    return any;
}

void DropLinksToRemovedPages(DocumentState& document) {
    if (!document.ReferencesToRemovedPagesPending()) return;
    BestEffort([&] {
        RemovedObjects removed = RemovedObjects::Collect(document);
        if (removed.empty()) return;
        ObjectMarks seen(removed.objects());
        const int pages = document.PageCount();
        RunGuarded(document.ctx(), "Cannot drop links to removed pages", ErrorCode::Unknown,
                   [&] { DropTargets(document.ctx(), document.doc(), pages, removed, seen); });
    });
    document.SetReferencesToRemovedPagesPending(false);
}

void DetachRemovedPages(DocumentState& document) {
    // Links and fields go first: the fields that leave are gone for the pass below as well.
    document.SetReferencesToRemovedPagesPending(true);
    BestEffort([&] {
        RemovedObjects removed = RemovedObjects::Collect(document);
        if (removed.empty()) return;
        ObjectMarks seen(removed.objects());
        const int pages = document.PageCount();
        RunGuarded(document.ctx(), "Cannot detach removed pages", ErrorCode::Unknown, [&] {
            DropTargets(document.ctx(), document.doc(), pages, removed, seen);
            ClearAllReferences(document.ctx(), document.doc(), removed);
        });
    });
    document.SetReferencesToRemovedPagesPending(false);
    // Nothing reaches those pages any more, so later writes need not look for them again.
    document.RemovedPages().clear();
}

}  // namespace Kestrix::PDF::Pdfium
