#include "Signatures.h"

#include <glog/logging.h>

#include <vector>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr int kMaxFieldDepth = 32;  // field trees are shallow; deeper ones are broken

// Plain MuPDF work for RunGuarded: `seen` is made by the caller, so nothing here needs
// destroying when MuPDF gives up. A signature field carries its signature as a dictionary
// value; its type may come from a parent.
bool AnySigned(fz_context* ctx, pdf_obj* fields, pdf_obj* inheritedType, int depth,
               std::vector<char>& seen) {
    if (depth > kMaxFieldDepth) return false;
    for (int i = 0; i < pdf_array_len(ctx, fields); ++i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        const int number = pdf_to_num(ctx, field);
        if (number > 0 && std::size_t(number) < seen.size()) {
            if (seen[std::size_t(number)]) continue;
            seen[std::size_t(number)] = 1;
        }
        pdf_obj* type = pdf_dict_get(ctx, field, PDF_NAME(FT));
        if (!type) type = inheritedType;
        if (pdf_name_eq(ctx, type, PDF_NAME(Sig)) &&
            pdf_is_dict(ctx, pdf_dict_get(ctx, field, PDF_NAME(V))))
            return true;
        if (AnySigned(ctx, pdf_dict_get(ctx, field, PDF_NAME(Kids)), type, depth + 1, seen))
            return true;
    }
    return false;
}

// A widget is its field, or a kid of it; type and value may come from any field above it.
bool IsSignedWidget(fz_context* ctx, pdf_obj* widget) {
    pdf_obj* type = nullptr;
    pdf_obj* value = nullptr;
    pdf_obj* node = widget;
    for (int depth = 0; node && depth <= kMaxFieldDepth && !(type && value); ++depth) {
        if (!type) type = pdf_dict_get(ctx, node, PDF_NAME(FT));
        if (!value) value = pdf_dict_get(ctx, node, PDF_NAME(V));
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
    }
    return pdf_name_eq(ctx, type, PDF_NAME(Sig)) && pdf_is_dict(ctx, value);
}

// Signers may list their field nowhere but in the annotations of its page (pdfsig does so when
// the catalog holds the form's dictionary itself), so the pages are searched as well.
bool AnySignedWidget(fz_context* ctx, pdf_document* doc) {
    const int pages = pdf_count_pages(ctx, doc);
    for (int page = 0; page < pages; ++page) {
        pdf_obj* annotations =
            pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, page), PDF_NAME(Annots));
        for (int i = 0; i < pdf_array_len(ctx, annotations); ++i) {
            pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype)),
                            PDF_NAME(Widget)) &&
                IsSignedWidget(ctx, annotation))
                return true;
        }
    }
    return false;
}

}  // namespace

bool HasSignedFields(DocumentState& document) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    try {
        int objects = 0;
        RunGuarded(ctx, "Cannot count objects", ErrorCode::Format,
                   [&] { objects = pdf_xref_len(ctx, doc); });
        std::vector<char> seen(std::size_t(std::max(objects, 0)), 0);
        bool signed_ = false;
        RunGuarded(ctx, "Cannot read the form's signatures", ErrorCode::Format, [&] {
            pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
            signed_ = AnySigned(ctx, fields, nullptr, 0, seen) || AnySignedWidget(ctx, doc);
        });
        return signed_;
    } catch (const std::exception& error) {
        LOG(WARNING) << error.what();
        return false;
    }
}

}  // namespace Kestrix::PDF::Pdfium
