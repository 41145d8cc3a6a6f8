#include "PageObjectIndex.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Page.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

struct IndexDevice {
    fz_device super;
    std::vector<PageObjectRecord>* objects;
    std::shared_ptr<EngineContext>* context;
};

Rect ToRect(const fz_rect& r) {
    return {r.x0, r.y1, r.x1, r.y0};
}

TransformMatrix ToMatrix(const fz_matrix& m) {
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

RGBAColor ToColor(fz_context* ctx, fz_colorspace* colorspace, const float* color, float alpha,
                  fz_color_params params) {
    float rgb[3] = {0, 0, 0};
    if (colorspace && color)
        fz_convert_color(ctx, colorspace, color, fz_device_rgb(ctx), rgb, nullptr, params);
    auto channel = [](float v) { return std::int32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), channel(alpha)};
}

// "ABCDEF+Times-BoldItalic" -> "Times-BoldItalic".
std::string WithoutSubsetTag(const char* name) {
    std::string font = name ? name : "";
    if (font.size() > 7 && font[6] == '+') font.erase(0, 7);
    return font;
}

// Bounds of one glyph; empty when the font cannot tell (a broken font is no reason to stop).
void GlyphBounds(fz_context* ctx, fz_font* font, int gid, fz_matrix trm, fz_rect* bounds) {
    *bounds = fz_empty_rect;
    fz_try(ctx) {
        *bounds = fz_bound_glyph(ctx, font, gid, trm);
    }
    fz_catch(ctx) {
        *bounds = fz_empty_rect;
    }
}

PageObjectRecord TextRecord(fz_context* ctx, const fz_text_span& span, fz_matrix ctm,
                            const RGBAColor& color) {
    PageObjectRecord record;
    record.type = IPageObject::Text;
    record.fontName = WithoutSubsetTag(fz_font_name(ctx, span.font));
    record.bold = fz_font_is_bold(ctx, span.font);
    record.italic = fz_font_is_italic(ctx, span.font);
    record.color = color;
    // The run's size is the height of its glyphs in text space; the matrix keeps the rest.
    const float size = std::hypot(span.trm.c, span.trm.d);
    record.fontSize = size;
    fz_rect box = fz_empty_rect;
    for (int i = 0; i < span.len; ++i) {
        const fz_text_item& item = span.items[i];
        fz_matrix glyph = span.trm;
        glyph.e = item.x;
        glyph.f = item.y;
        if (item.gid >= 0) {
            fz_rect bounds;
            GlyphBounds(ctx, span.font, item.gid, glyph, &bounds);
            box = fz_union_rect(box, fz_transform_rect(bounds, ctm));
        }
        AppendUtf16(record.text, item.ucs);
        const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
        record.glyphOrigins.emplace_back(origin.x, origin.y);
    }
    record.box = ToRect(box);
    fz_matrix placement = span.trm;
    if (size > 0) placement = fz_pre_scale(placement, 1 / size, 1 / size);
    if (span.len > 0) {
        placement.e = span.items[0].x;
        placement.f = span.items[0].y;
    }
    record.matrix = ToMatrix(fz_concat(placement, ctm));
    return record;
}

// Device callbacks run inside MuPDF: C++ failures become MuPDF errors.
template <class Fill>
void Record(fz_context* ctx, fz_device* device, Fill&& fill) {
    auto* self = reinterpret_cast<IndexDevice*>(device);
    bool outOfMemory = false;
    try {
        fill(*self->objects);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while indexing page objects");
}

void FillText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm,
              fz_colorspace* colorspace, const float* color, float alpha, fz_color_params params) {
    const RGBAColor rgba = ToColor(ctx, colorspace, color, alpha, params);
    Record(ctx, device, [&](std::vector<PageObjectRecord>& objects) {
        for (const fz_text_span* span = text->head; span; span = span->next)
            if (span->len > 0) objects.push_back(TextRecord(ctx, *span, ctm, rgba));
    });
}

void StrokeText(fz_context* ctx, fz_device* device, const fz_text* text, const fz_stroke_state*,
                fz_matrix ctm, fz_colorspace* colorspace, const float* color, float alpha,
                fz_color_params params) {
    FillText(ctx, device, text, ctm, colorspace, color, alpha, params);
}

void AddShape(fz_context* ctx, fz_device* device, IPageObject::Type type, fz_rect box,
              fz_matrix ctm) {
    Record(ctx, device, [&](std::vector<PageObjectRecord>& objects) {
        PageObjectRecord record;
        record.type = type;
        record.box = ToRect(box);
        record.matrix = ToMatrix(ctm);
        objects.push_back(std::move(record));
    });
}

void FillPath(fz_context* ctx, fz_device* device, const fz_path* path, int, fz_matrix ctm,
              fz_colorspace*, const float*, float, fz_color_params) {
    AddShape(ctx, device, IPageObject::Path, fz_bound_path(ctx, path, nullptr, ctm), ctm);
}

void StrokePath(fz_context* ctx, fz_device* device, const fz_path* path,
                const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace*, const float*, float,
                fz_color_params) {
    AddShape(ctx, device, IPageObject::Path, fz_bound_path(ctx, path, stroke, ctm), ctm);
}

void FillShade(fz_context* ctx, fz_device* device, fz_shade* shade, fz_matrix ctm, float,
               fz_color_params) {
    AddShape(ctx, device, IPageObject::Shading, fz_bound_shade(ctx, shade, ctm), ctm);
}

void AddImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm) {
    auto* self = reinterpret_cast<IndexDevice*>(device);
    Record(ctx, device, [&](std::vector<PageObjectRecord>& objects) {
        std::shared_ptr<EngineContext> context = *self->context;
        PageObjectRecord record;
        record.type = IPageObject::Image;
        record.box = ToRect(fz_transform_rect(fz_unit_rect, ctm));
        // MuPDF draws images upside down into the unit square; undo that to get the file's CTM.
        record.matrix = ToMatrix(fz_concat(fz_make_matrix(1, 0, 0, -1, 0, 1), ctm));
        record.image = std::shared_ptr<fz_image>(fz_keep_image(ctx, image), [context](fz_image* i) {
            fz_drop_image(context->get(), i);
        });
        objects.push_back(std::move(record));
    });
}

void FillImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, float,
               fz_color_params) {
    AddImage(ctx, device, image, ctm);
}

void FillImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm,
                   fz_colorspace*, const float*, float, fz_color_params) {
    AddImage(ctx, device, image, ctm);
}

}  // namespace

PageObjectIndex::PageObjectIndex(const Page& page)
    : m_document(page.document()),
      m_pageObject(pdf_to_num(page.ctx(), page.page()->obj)),
      m_generation(page.document()->ContentGeneration()) {
    fz_context* ctx = page.ctx();
    // Running the contents with the inverse page transform lands every object in page space.
    const fz_matrix toPage = page.DeviceToPageSpace();
    std::shared_ptr<EngineContext> context = page.document()->context();
    IndexDevice* device = nullptr;
    RunGuarded(ctx, "Cannot list the page's objects", ErrorCode::Page, [&] {
        fz_var(device);
        fz_try(ctx) {
            device = fz_new_derived_device(ctx, IndexDevice);
            device->objects = &m_objects;
            device->context = &context;
            device->super.fill_text = FillText;
            device->super.stroke_text = StrokeText;
            device->super.fill_path = FillPath;
            device->super.stroke_path = StrokePath;
            device->super.fill_shade = FillShade;
            device->super.fill_image = FillImage;
            device->super.fill_image_mask = FillImageMask;
            pdf_run_page_contents(ctx, page.page(), &device->super, toPage, nullptr);
            fz_close_device(ctx, &device->super);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, &device->super);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

std::vector<int> PageObjectIndex::IndexesAt(double x, double y, int type) const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].type == type && m_objects[i].box.Contains(x, y)) indexes.push_back(int(i));
    return indexes;
}

std::optional<int> PageObjectIndex::TopmostAt(double x, double y, int type) const {
    const std::vector<int> indexes = IndexesAt(x, y, type);
    if (indexes.empty()) return std::nullopt;
    return indexes.back();
}

}  // namespace Kestrix::PDF::Pdfium
