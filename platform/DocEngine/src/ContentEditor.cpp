#include "ContentEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "ContentRewriter.h"
#include "ContentWalker.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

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

// The page's content as one run of bytes, its streams joined as a reader joins them.
std::string ContentBytes(fz_context* ctx, pdf_obj* page) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    std::string all;
    const int count = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
    for (int i = 0; i < count; ++i) {
        pdf_obj* stream = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
        if (!pdf_is_stream(ctx, stream)) continue;
        fz_buffer* part = nullptr;
        RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page,
                   [&] { part = pdf_load_stream(ctx, stream); });
        unsigned char* data = nullptr;
        const std::size_t length = fz_buffer_storage(ctx, part, &data);
        all.append(reinterpret_cast<const char*>(data), length);
        all += '\n';
        fz_drop_buffer(ctx, part);
    }
    return all;
}

bool Near(double a, double b) {
    return std::fabs(a - b) < 0.01;
}

bool SameObject(const PageObjectRecord& a, const PageObjectRecord& b) {
    if (a.type != b.type || a.ordinal != b.ordinal) return false;
    if (a.type == IPageObject::Text)
        return a.text == b.text && !a.glyphOrigins.empty() && !b.glyphOrigins.empty() &&
               Near(a.glyphOrigins[0].first, b.glyphOrigins[0].first) &&
               Near(a.glyphOrigins[0].second, b.glyphOrigins[0].second);
    const TransformMatrix& m = a.matrix;
    const TransformMatrix& n = b.matrix;
    return Near(m.a, n.a) && Near(m.b, n.b) && Near(m.c, n.c) && Near(m.d, n.d) && Near(m.e, n.e) &&
           Near(m.f, n.f);
}

// Removes an XObject from the page's resources, which become the page's own first: other
// pages may share them.
void DropXObject(fz_context* ctx, pdf_obj* page, const char* name) {
    pdf_obj* resources = pdf_copy_dict(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)));
    pdf_dict_put_drop(ctx, page, PDF_NAME(Resources), resources);
    pdf_obj* xobjects = pdf_copy_dict(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)));
    pdf_dict_put_drop(ctx, resources, PDF_NAME(XObject), xobjects);
    pdf_dict_dels(ctx, xobjects, name);
}

// The edit that takes the object out of the page's content, checked against what the content
// draws now; nothing when the content changed since the object was read.
std::optional<OperatorEdit> EditRemoving(const std::vector<PageObjectRecord>& drawn,
                                         const PageObjectRecord& record, OperatorCounts& counts) {
    const PageObjectRecord* current = nullptr;
    for (const PageObjectRecord& object : drawn) {
        if (object.ordinal < 0) continue;
        if (object.type == IPageObject::Text) ++counts.shows;
        if (object.type == IPageObject::Image) ++counts.images;
        if (SameObject(object, record)) current = &object;
    }
    if (!current || !current->liftable) return std::nullopt;
    OperatorEdit edit;
    edit.ordinal = current->ordinal;
    if (current->type == IPageObject::Text) {
        edit.kind = OperatorEdit::Show;
        edit.keyword = current->show.keyword;
        edit.bytes = current->show.bytes;
        edit.replacement = current->show.replacement;
    } else {
        edit.kind = OperatorEdit::Image;
        edit.keyword = current->imageName.empty() ? "BI" : "Do";
    }
    return edit;
}

}  // namespace

void HideRecordedObject(DocumentState& document, int pageObject, const PageObjectRecord& record,
                        int hiddenId, const std::vector<PageObjectRecord>* drawn) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    if (!record.liftable)
        ThrowEngineError("The object is not drawn by the page's own content",
                         ErrorCode::Unsupported);
    pdf_obj* page = nullptr;
    RunGuarded(ctx, "Cannot hide the object", ErrorCode::Page, [&] {
        page = pdf_new_indirect(ctx, doc, pageObject, 0);
        fz_try(ctx) {
            pdf_flatten_inheritable_page_items(ctx, page);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, page);
            fz_rethrow(ctx);
        }
    });
    std::unique_ptr<pdf_obj, std::function<void(pdf_obj*)>> pageHolder(
        page, [ctx](pdf_obj* o) { pdf_drop_obj(ctx, o); });

    OperatorCounts counts;
    const std::optional<OperatorEdit> edit = EditRemoving(
        drawn ? *drawn : WalkPageContent(document.context(), doc, page), record, counts);
    pdf_obj* xobjects = pdf_dict_getp(ctx, page, "Resources/XObject");
    const auto isImage = [&](const std::string& name) {
        pdf_obj* object = pdf_dict_gets(ctx, xobjects, name.c_str());
        return pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Image)) != 0;
    };
    const std::optional<std::string> rewritten =
        edit ? RewriteContent(ContentBytes(ctx, page), *edit, counts, isImage) : std::nullopt;
    if (!rewritten)
        ThrowEngineError("The object is not found in the page's content", ErrorCode::Unsupported);

    ContentEdit hiding;
    hiding.kind = ContentEdit::Hide;
    hiding.pageObject = pageObject;
    hiding.hiddenId = hiddenId;
    if (record.type == IPageObject::Text) {
        const double length = std::hypot(record.matrix.a, record.matrix.b);
        hiding.lifted = {record.font, (record.spaceBefore ? u" " : u"") + record.text,
                         record.glyphs, record.fontSize * length};
        std::copy(record.rgb, record.rgb + 3, hiding.lifted.rgb);
        if (length > 0) {
            hiding.lifted.direction[0] = record.matrix.a / length;
            hiding.lifted.direction[1] = record.matrix.b / length;
        }
    }
    // A picture no longer drawn leaves the page's resources, so that saving drops it.
    const char* unusedImage = record.type == IPageObject::Image && !record.imageName.empty() &&
                                      !DrawsXObject(*rewritten, record.imageName)
                                  ? record.imageName.c_str()
                                  : nullptr;
    try {
        RunGuarded(ctx, "Cannot hide the object", ErrorCode::Page, [&] {
            hiding.contentsBefore = pdf_keep_obj(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)));
            hiding.resourcesBefore =
                pdf_deep_copy_obj(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)));
            pdf_obj* contents = NewStream(ctx, doc, rewritten->data(), rewritten->size());
            pdf_dict_put_drop(ctx, page, PDF_NAME(Contents), contents);
            if (unusedImage) DropXObject(ctx, page, unusedImage);
        });
    } catch (...) {
        document.DropEdit(hiding);
        throw;
    }
    document.Edits().push_back(hiding);
    document.ContentChanged();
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

LiftedFont LiftedFontOf(DocumentState& document, int pageObject, int hiddenId) {
    LiftedFont lifted;
    if (hiddenId == -1) return lifted;
    for (const ContentEdit& edit : document.Edits())
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject &&
            edit.hiddenId == hiddenId && edit.lifted.font.desc)
            lifted.parts.push_back(&edit.lifted);
    if (lifted.parts.empty()) return lifted;
    fz_context* ctx = document.ctx();
    RunGuarded(ctx, "Cannot read the page's fonts", ErrorCode::Page, [&] {
        pdf_obj* page = pdf_new_indirect(ctx, document.doc(), pageObject, 0);
        fz_try(ctx) {
            pdf_obj* fonts = pdf_dict_getp(ctx, page, "Resources/Font");
            lifted.resource =
                pdf_dict_gets(ctx, fonts, lifted.parts.front()->font.resourceName.c_str());
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return lifted;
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
