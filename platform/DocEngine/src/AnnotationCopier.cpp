/*
 * Builds a copy of each annotation as a new dictionary in the target document, entry by entry,
 * instead of grafting the annotation whole. CopyPageAnnotations walks the source page's array,
 * CopyAnnotation makes one copy or declines, and a copied widget is then entered in the target's
 * form by AddFormField. The steps share the graft map in PageCopy, so an object that several
 * annotations use, such as a font, is copied once. A minor MuPDF error raised while copying an
 * annotation leaves only that annotation out; other errors reach the caller.
 */
#include "AnnotationCopier.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Field entries a widget may inherit from its parent fields.
void PullInheritedFieldEntries(fz_context* ctx, pdf_graft_map* map, pdf_obj* widget,
                               pdf_obj* copy) {
    // The copy gets no Parent entry, so a value kept only in a parent field would be lost unless
    // it is written into the widget itself.
    pdf_obj* const keys[] = {PDF_NAME(FT), PDF_NAME(T),   PDF_NAME(V),
                             PDF_NAME(DV), PDF_NAME(Ff),  PDF_NAME(DA),
                             PDF_NAME(Q),  PDF_NAME(Opt), PDF_NAME(MaxLen)};
    for (pdf_obj* key : keys) {
        // The widget's own value wins over an inherited one.
        if (pdf_dict_get(ctx, copy, key)) continue;
        pdf_obj* value = pdf_dict_get_inheritable(ctx, widget, key);
        if (value) pdf_dict_put_drop(ctx, copy, key, pdf_graft_mapped_object(ctx, map, value));
    }
}

// The first widget to reach a target without a form creates one and brings the source form's
// defaults along; later widgets find that form and only append to Fields.
void AddFormField(fz_context* ctx, pdf_graft_map* map, pdf_document* source, pdf_document* target,
                  pdf_obj* field) {
    pdf_obj* targetRoot = pdf_dict_get(ctx, pdf_trailer(ctx, target), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, targetRoot, PDF_NAME(AcroForm));
    if (!form) {
        form = pdf_add_new_dict(ctx, target, 4);
        // Root takes over the reference here; form remains usable because Root keeps it alive.
        pdf_dict_put_drop(ctx, targetRoot, PDF_NAME(AcroForm), form);
        pdf_obj* sourceForm = pdf_dict_getp(ctx, pdf_trailer(ctx, source), "Root/AcroForm");
        pdf_obj* const shared[] = {PDF_NAME(DA), PDF_NAME(DR), PDF_NAME(Q)};
        for (pdf_obj* key : shared) {
            pdf_obj* value = pdf_dict_get(ctx, sourceForm, key);
            if (value) pdf_dict_put_drop(ctx, form, key, pdf_graft_mapped_object(ctx, map, value));
        }
    }
    pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    if (!pdf_is_array(ctx, fields)) fields = pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 4);
    pdf_array_push(ctx, fields, field);
}

// Most of these entries refer to the page, a parent or child field, or another annotation, and
// grafting follows references, so copying them would pull in source pages. StructParent is an
// index into the source's own structure tree. P is set anew by CopyAnnotation.
bool SkipsKey(fz_context* ctx, pdf_obj* key) {
    return pdf_name_eq(ctx, key, PDF_NAME(P)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)) ||
           pdf_name_eq(ctx, key, PDF_NAME(Popup)) || pdf_name_eq(ctx, key, PDF_NAME(IRT)) ||
           pdf_name_eq(ctx, key, PDF_NAME(StructParent)) || pdf_name_eq(ctx, key, PDF_NAME(Kids));
}

// Returns the new annotation (an indirect object), or null when it is not to be copied.
pdf_obj* CopyAnnotation(fz_context* ctx, const PageCopy& pages, pdf_obj* annotation,
                        pdf_obj* targetPage) {
    pdf_graft_map* map = pages.map;
    pdf_document* target = pages.target;
    pdf_obj* subtype = pdf_dict_get(ctx, annotation, PDF_NAME(Subtype));
    if (!pdf_is_dict(ctx, annotation) || pdf_name_eq(ctx, subtype, PDF_NAME(Popup))) return nullptr;
    // Created before fz_try and not reassigned inside it, so fz_catch can rely on the pointer when
    // it drops the copy.
    pdf_obj* copy = pdf_new_dict(ctx, target, pdf_dict_len(ctx, annotation) + 1);
    fz_try(ctx) {
        for (int i = 0; i < pdf_dict_len(ctx, annotation); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, annotation, i);
            pdf_obj* value = pdf_dict_get_val(ctx, annotation, i);
            if (SkipsKey(ctx, key)) continue;
            const bool isTarget =
                pdf_name_eq(ctx, key, PDF_NAME(Dest)) || pdf_name_eq(ctx, key, PDF_NAME(A));
            pdf_obj* copied = nullptr;
            if (pdf_name_eq(ctx, key, PDF_NAME(Dest)))
                copied = CopyDestination(ctx, pages, value);
            else if (pdf_name_eq(ctx, key, PDF_NAME(A)))
                copied = CopyAction(ctx, pages, value);
            else
                copied = pdf_graft_mapped_object(ctx, map, value);
            // A link whose target stayed behind would lead nowhere: leave the link out.
            if (!copied && isTarget)
                fz_throw(ctx, FZ_ERROR_MINOR, "link leads to a page left behind");
            if (copied) pdf_dict_put_drop(ctx, copy, key, copied);
        }
        if (pdf_name_eq(ctx, subtype, PDF_NAME(Widget)))
            PullInheritedFieldEntries(ctx, map, annotation, copy);
        pdf_dict_put(ctx, copy, PDF_NAME(P), targetPage);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, copy);
        // The minor code means that this annotation is left out.
        if (fz_caught(ctx) != FZ_ERROR_MINOR) fz_rethrow(ctx);
        return nullptr;
    }
    // The copy becomes an indirect object, so Annots and the form's Fields can refer to the same
    // one. The caller owns the returned reference.
    return pdf_add_object_drop(ctx, target, copy);
}

}  // namespace

void CopyPageAnnotations(fz_context* ctx, const PageCopy& pages, pdf_obj* sourcePage,
                         pdf_obj* targetPage) {
    pdf_obj* annotations = pdf_dict_get(ctx, sourcePage, PDF_NAME(Annots));
    const int count = pdf_array_len(ctx, annotations);
    if (count == 0) return;
    // Sized for all source annotations, but may end up shorter, since those left out leave no gap.
    pdf_obj* copies = pdf_dict_put_array(ctx, targetPage, PDF_NAME(Annots), count);
    for (int i = 0; i < count; ++i) {
        pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
        pdf_obj* copy = CopyAnnotation(ctx, pages, annotation, targetPage);
        if (!copy) continue;
        pdf_array_push(ctx, copies, copy);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, copy, PDF_NAME(Subtype)), PDF_NAME(Widget)))
            AddFormField(ctx, pages.map, pages.source, pages.target, copy);
        // The arrays hold their own references by now.
        pdf_drop_obj(ctx, copy);
    }
}

}  // namespace Kestrix::PDF::Pdfium
