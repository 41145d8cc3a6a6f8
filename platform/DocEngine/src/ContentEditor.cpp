#include "ContentEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

struct HideFilter {
    const PageObjectRecord* record;
    int removed;
};

bool Near(double a, double b) {
    return std::fabs(a - b) < 0.01;
}

int RemoveRecordedCharacter(fz_context*, void* opaque, int*, int, fz_matrix trm, fz_matrix ctm,
                            fz_rect) {
    auto* filter = static_cast<HideFilter*>(opaque);
    const fz_point origin = fz_transform_point(fz_make_point(trm.e, trm.f), ctm);
    for (const auto& [x, y] : filter->record->glyphOrigins)
        if (Near(origin.x, x) && Near(origin.y, y)) {
            ++filter->removed;
            return 1;
        }
    return 0;
}

// Inline images must be kept with a reference of their own; drawn images as they are.
fz_image* RemoveRecordedImage(fz_context* ctx, void* opaque, fz_matrix ctm, const char* name,
                              fz_image* image) {
    auto* filter = static_cast<HideFilter*>(opaque);
    const TransformMatrix& m = filter->record->matrix;
    if (Near(ctm.a, m.a) && Near(ctm.b, m.b) && Near(ctm.c, m.c) && Near(ctm.d, m.d) &&
        Near(ctm.e, m.e) && Near(ctm.f, m.f)) {
        ++filter->removed;
        return nullptr;
    }
    const bool inlined = !name || std::strcmp(name, "<inline>") == 0;
    return inlined ? fz_keep_image(ctx, image) : image;
}

pdf_page* LoadPageByObject(fz_context* ctx, pdf_document* doc, int pageObject) {
    pdf_obj* reference = pdf_new_indirect(ctx, doc, pageObject, 0);
    int number = -1;
    fz_try(ctx) {
        number = pdf_lookup_page_number(ctx, doc, reference);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, reference);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    if (number < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "the page is no longer in the document");
    return pdf_load_page(ctx, doc, number);
}

// A name not yet used in `category`, written into `name`.
void FreshName(fz_context* ctx, pdf_obj* category, const char* prefix, char (&name)[32]) {
    for (int i = 0;; ++i) {
        std::snprintf(name, sizeof name, "Kx%s%d", prefix, i);
        if (!pdf_dict_gets(ctx, category, name)) return;
    }
}

pdf_obj* Category(fz_context* ctx, pdf_obj* page, pdf_obj* kind) {
    pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    if (!pdf_is_dict(ctx, resources))
        resources = pdf_dict_put_dict(ctx, page, PDF_NAME(Resources), 2);
    pdf_obj* category = pdf_dict_get(ctx, resources, kind);
    if (!pdf_is_dict(ctx, category)) category = pdf_dict_put_dict(ctx, resources, kind, 2);
    return category;
}

pdf_obj* NewStream(fz_context* ctx, pdf_document* doc, const char* data, std::size_t length) {
    fz_buffer* buffer =
        fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data), length);
    pdf_obj* stream = nullptr;
    fz_try(ctx) {
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return stream;
}

// /Contents becomes [q, old contents..., Q + operators]: whatever state the old content leaves
// behind, the new object is drawn in the page's own coordinates.
void AppendOperators(fz_context* ctx, pdf_document* doc, pdf_obj* page, const std::string& ops) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    pdf_obj* array = pdf_new_array(ctx, doc, 4);
    fz_try(ctx) {
        pdf_array_push_drop(ctx, array, NewStream(ctx, doc, "q\n", 2));
        if (pdf_is_array(ctx, contents))
            for (int i = 0; i < pdf_array_len(ctx, contents); ++i)
                pdf_array_push(ctx, array, pdf_array_get(ctx, contents, i));
        else if (contents)
            pdf_array_push(ctx, array, contents);
        pdf_array_push_drop(ctx, array, NewStream(ctx, doc, ops.data(), ops.size()));
        pdf_dict_put(ctx, page, PDF_NAME(Contents), array);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, array);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void ApplyInsert(DocumentState& document, int pageObject, const ContentEdit& insert) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    char resourceName[32] = "";
    char stateName[32] = "";
    pdf_obj* page = nullptr;
    RunGuarded(ctx, "Cannot add an object to the page", ErrorCode::Page, [&] {
        page = pdf_new_indirect(ctx, doc, pageObject, 0);
        fz_try(ctx) {
            pdf_flatten_inheritable_page_items(ctx, page);
            pdf_obj* category = Category(ctx, page, insert.resourceKind);
            FreshName(ctx, category, "R", resourceName);
            pdf_dict_puts(ctx, category, resourceName, insert.resource);
            if (insert.state) {
                pdf_obj* states = Category(ctx, page, PDF_NAME(ExtGState));
                FreshName(ctx, states, "S", stateName);
                pdf_dict_puts(ctx, states, stateName, insert.state);
            }
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, page);
            fz_rethrow(ctx);
        }
    });
    std::string ops = "\nQ\n";
    for (char c : insert.snippet) {
        if (c == '\x01')
            ops += std::string("/") + resourceName;
        else if (c == '\x02')
            ops += std::string("/") + stateName;
        else
            ops += c;
    }
    RunGuarded(ctx, "Cannot add an object to the page", ErrorCode::Page, [&] {
        fz_try(ctx) {
            AppendOperators(ctx, doc, page, ops);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

// A new stream holding the page's current content, since the filter rewrites the page's own
// content stream in place.
pdf_obj* SnapshotContents(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    fz_buffer* all = fz_new_buffer(ctx, 1024);
    fz_buffer* part = nullptr;
    pdf_obj* snapshot = nullptr;
    fz_var(part);
    fz_try(ctx) {
        const int count = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < count; ++i) {
            pdf_obj* stream =
                pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            if (!pdf_is_stream(ctx, stream)) continue;
            part = pdf_load_stream(ctx, stream);
            fz_append_buffer(ctx, all, part);
            fz_append_byte(ctx, all, '\n');
            fz_drop_buffer(ctx, part);
            part = nullptr;
        }
        snapshot = pdf_add_stream(ctx, doc, all, nullptr, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, part);
        fz_drop_buffer(ctx, all);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return snapshot;
}

}  // namespace

void HideRecordedObject(DocumentState& document, int pageObject, const PageObjectRecord& record,
                        int hiddenId) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    HideFilter filter{&record, 0};
    pdf_filter_options options = {};
    options.opaque = &filter;
    options.sanitize = 1;
    options.recurse = 1;
    options.instance_forms = 1;
    if (record.type == IPageObject::Text) options.text_filter = RemoveRecordedCharacter;
    if (record.type == IPageObject::Image) options.image_filter = RemoveRecordedImage;

    ContentEdit edit;
    edit.kind = ContentEdit::Hide;
    edit.pageObject = pageObject;
    edit.hiddenId = hiddenId;
    pdf_page* page = nullptr;
    try {
        RunGuarded(ctx, "Cannot hide the object", ErrorCode::Page, [&] {
            fz_try(ctx) {
                page = LoadPageByObject(ctx, doc, pageObject);
                pdf_flatten_inheritable_page_items(ctx, page->obj);
                edit.contentsBefore = SnapshotContents(ctx, doc, page->obj);
                edit.resourcesBefore =
                    pdf_deep_copy_obj(ctx, pdf_dict_get(ctx, page->obj, PDF_NAME(Resources)));
                pdf_filter_page_contents(ctx, doc, page, &options);
                if (filter.removed == 0) {
                    pdf_dict_put(ctx, page->obj, PDF_NAME(Contents), edit.contentsBefore);
                    pdf_dict_put(ctx, page->obj, PDF_NAME(Resources), edit.resourcesBefore);
                }
            }
            fz_always(ctx) {
                fz_drop_page(ctx, &page->super);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        });
    } catch (...) {
        document.DropEdit(edit);
        throw;
    }
    document.ContentChanged();
    if (filter.removed == 0) {
        document.DropEdit(edit);
        ThrowEngineError("The object is not drawn by the page's own content",
                         ErrorCode::Unsupported);
    }
    document.Edits().push_back(edit);
}

void UndoLastHiding(DocumentState& document, int pageObject) {
    std::vector<ContentEdit>& edits = document.Edits();
    int topId = -1;
    for (const ContentEdit& edit : edits)
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject) topId = edit.hiddenId;
    std::size_t first = edits.size();
    for (std::size_t i = 0; i < edits.size() && first == edits.size(); ++i)
        if (edits[i].kind == ContentEdit::Hide && edits[i].pageObject == pageObject &&
            edits[i].hiddenId == topId)
            first = i;
    if (first == edits.size()) return;

    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const ContentEdit& restore = edits[first];
    RunGuarded(ctx, "Cannot undo the hiding", ErrorCode::Page, [&] {
        pdf_obj* page = pdf_new_indirect(ctx, doc, pageObject, 0);
        fz_try(ctx) {
            pdf_dict_put(ctx, page, PDF_NAME(Contents), restore.contentsBefore);
            pdf_dict_put(ctx, page, PDF_NAME(Resources), restore.resourcesBefore);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    for (std::size_t i = first + 1; i < edits.size(); ++i)
        if (edits[i].kind == ContentEdit::Insert && edits[i].pageObject == pageObject)
            ApplyInsert(document, pageObject, edits[i]);
    document.ContentChanged();
    for (std::size_t i = edits.size(); i-- > first;)
        if (edits[i].kind == ContentEdit::Hide && edits[i].pageObject == pageObject &&
            edits[i].hiddenId == topId) {
            document.DropEdit(edits[i]);
            edits.erase(edits.begin() + std::ptrdiff_t(i));
        }
}

void InsertContent(DocumentState& document, int pageObject, ContentEdit insert) {
    insert.kind = ContentEdit::Insert;
    insert.pageObject = pageObject;
    try {
        ApplyInsert(document, pageObject, insert);
    } catch (...) {
        document.DropEdit(insert);
        throw;
    }
    document.Edits().push_back(insert);
    document.ContentChanged();
}

}  // namespace Kestrix::PDF::Pdfium
