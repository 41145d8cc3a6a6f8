#include "TextWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "ContentRewriter.h"
#include "FontReuse.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

class NamedFont : public IFont {
public:
    NamedFont(std::string family, std::string style)
        : m_family(std::move(family)), m_style(std::move(style)) {}
    std::string GetFamilyName() const override { return m_family; }
    std::string GetStyleName() const override { return m_style; }
    bool IsBold() const override { return m_style.find("Bold") != std::string::npos; }
    bool IsItalic() const override { return m_style.find("Italic") != std::string::npos; }
    bool IsValid() const override { return !m_family.empty(); }

private:
    std::string m_family;
    std::string m_style;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string StandardFontFor(const IFont& font) {
    const std::string family = Lower(font.GetFamilyName());
    const bool bold = font.IsBold();
    const bool italic = font.IsItalic();
    const bool serif =
        family.find("times") != std::string::npos ||
        (family.find("serif") != std::string::npos && family.find("sans") == std::string::npos) ||
        family.find("roman") != std::string::npos || family.find("georgia") != std::string::npos;
    const bool mono =
        family.find("courier") != std::string::npos || family.find("mono") != std::string::npos;
    if (mono)
        return std::string("Courier") + (bold || italic ? "-" : "") + (bold ? "Bold" : "") +
               (italic ? "Oblique" : "");
    if (serif) {
        if (bold && italic) return "Times-BoldItalic";
        if (bold) return "Times-Bold";
        return italic ? "Times-Italic" : "Times-Roman";
    }
    return std::string("Helvetica") + (bold || italic ? "-" : "") + (bold ? "Bold" : "") +
           (italic ? "Oblique" : "");
}

// One line as a PDF string of Windows-1252 bytes.
std::string PdfString(const std::u16string& line) {
    std::string out = "(";
    for (char16_t unit : line) {
        int code = fz_windows_1252_from_unicode(unit);
        if (code < 0) code = '?';
        if (code == '(' || code == ')' || code == '\\') {
            out += '\\';
            out += char(code);
        } else if (code < 32 || code > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", code);
            out += octal;
        } else {
            out += char(code);
        }
    }
    return out + ")";
}

bool FitsWindows1252(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) {
        return unit == u'\n' || unit == u'\r' || fz_windows_1252_from_unicode(unit) >= 0;
    });
}

// DejaVu Sans in the text's weight and slant, embedded once per document; null when the
// system has no such font file.
const EmbeddedFont* FallbackFont(DocumentState& document, const IFont& style) {
    static const char kFolder[] = "/usr/share/fonts/truetype/dejavu/";
    const std::string file =
        std::string("DejaVuSans") + (style.IsBold() || style.IsItalic() ? "-" : "") +
        (style.IsBold() ? "Bold" : "") + (style.IsItalic() ? "Oblique" : "") + ".ttf";
    auto& fonts = document.EmbeddedFonts();
    if (auto known = fonts.find(file); known != fonts.end()) return &known->second;
    const std::string path = kFolder + file;
    if (::access(path.c_str(), R_OK) != 0) return nullptr;

    fz_context* ctx = document.ctx();
    EmbeddedFont embedded;
    RunGuarded(ctx, "Cannot embed a font", ErrorCode::Unknown, [&] {
        fz_try(ctx) {
            embedded.font = fz_new_font_from_file(ctx, nullptr, path.c_str(), 0, 0);
            embedded.resource = pdf_add_cid_font(ctx, document.doc(), embedded.font);
        }
        fz_catch(ctx) {
            fz_drop_font(ctx, embedded.font);
            fz_rethrow(ctx);
        }
    });
    return &fonts.emplace(file, embedded).first->second;
}

// One line as glyph ids of an Identity-H font.
std::string GlyphString(fz_context* ctx, fz_font* font, const std::u16string& line) {
    std::string out = "<";
    for (std::uint32_t code : CodePoints(line)) {
        int glyph = 0;
        RunGuarded(ctx, "Cannot encode a character", ErrorCode::Unknown,
                   [&] { glyph = fz_encode_character(ctx, font, int(code)); });
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", glyph & 0xFFFF);
        out += hex;
    }
    return out + ">";
}

}  // namespace

StyledText::StyledText(std::u16string text, std::string family, std::string style, float size,
                       const RGBAColor& color)
    : m_text(std::move(text)),
      m_family(std::move(family)),
      m_style(std::move(style)),
      m_size(size),
      m_color(color) {}

std::shared_ptr<IFont> StyledText::GetFont() const {
    return std::make_shared<NamedFont>(m_family, m_style);
}

void StyledText::Hide(int) {
    ThrowEngineError("A text that is not on a page cannot be hidden", ErrorCode::Argument);
}

namespace {

// The show operators and the font resource for text in one of the standard PDF fonts, or in
// DejaVu when they cannot show it.
std::string ShowInStandardFont(DocumentState& document, const std::u16string& text,
                               const IFont& font, ContentEdit& insert) {
    fz_context* ctx = document.ctx();
    const EmbeddedFont* fallback = FitsWindows1252(text) ? nullptr : FallbackFont(document, font);
    const std::string fontName = StandardFontFor(font);
    RunGuarded(ctx, "Cannot prepare the text's font", ErrorCode::Unknown, [&] {
        if (fallback) {
            insert.resource = pdf_keep_obj(ctx, fallback->resource);
        } else {
            fz_font* standard = fz_new_base14_font(ctx, fontName.c_str());
            fz_try(ctx) {
                insert.resource =
                    pdf_add_simple_font(ctx, document.doc(), standard, PDF_SIMPLE_ENCODING_LATIN);
            }
            fz_always(ctx) {
                fz_drop_font(ctx, standard);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
    });
    std::string ops;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        std::u16string line = text.substr(start, end == std::u16string::npos ? end : end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        ops += (fallback ? GlyphString(ctx, fallback->font, line) : PdfString(line)) + " Tj";
        if (end == std::u16string::npos) break;
        ops += " T* ";
        start = end + 1;
    }
    return ops;
}

}  // namespace

ContentEdit MakeTextInsert(DocumentState& document, const std::u16string& text, const IFont& font,
                           float size, const RGBAColor& color, const TransformMatrix& matrix,
                           const LiftedFont& lifted) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    ContentEdit insert;
    insert.resourceKind = PDF_NAME(Font);
    const float alpha = std::clamp(color.alpha, 0, 255) / 255.f;
    std::string body;
    try {
        // Text that keeps the family and style it was lifted with keeps its font, when the font
        // has every character.
        const bool sameFont = !lifted.parts.empty() && lifted.resource &&
                              font.GetFamilyName() == lifted.parts.front()->font.family &&
                              font.GetStyleName() == lifted.parts.front()->font.style;
        const std::optional<std::string> original =
            sameFont ? ShowInLiftedFont(ctx, lifted.parts, text, size, matrix) : std::nullopt;
        if (original) {
            body = *original;
            insert.resource = pdf_keep_obj(ctx, lifted.resource);
        } else {
            body = ShowInStandardFont(document, text, font, insert);
        }
        RunGuarded(ctx, "Cannot prepare the text's colour", ErrorCode::Unknown, [&] {
            if (alpha < 1) {
                insert.state = pdf_add_new_dict(ctx, doc, 2);
                pdf_dict_put(ctx, insert.state, PDF_NAME(Type), PDF_NAME(ExtGState));
                pdf_dict_put_real(ctx, insert.state, PDF_NAME(ca), alpha);
            }
        });
    } catch (...) {
        document.DropEdit(insert);
        throw;
    }

    // A colour that was not changed keeps the precision it was lifted with.
    const auto channel = [](std::int32_t v) { return std::clamp(v, 0, 255) / 255.0; };
    double rgb[3] = {channel(color.red), channel(color.green), channel(color.blue)};
    if (!lifted.parts.empty()) {
        const float* exact = lifted.parts.front()->rgb;
        bool same = true;
        for (int i = 0; i < 3; ++i)
            same = same && std::lround(exact[i] * 255) == std::lround(rgb[i] * 255);
        if (same) std::copy(exact, exact + 3, rgb);
    }
    std::string ops =
        PdfNumber(rgb[0]) + " " + PdfNumber(rgb[1]) + " " + PdfNumber(rgb[2]) + " rg ";
    if (insert.state) ops += "\x02 gs ";
    char head[512];
    std::snprintf(head, sizeof head, "BT \x01 %.4f Tf %.4f TL %.9f %.9f %.9f %.9f %.9f %.9f Tm ",
                  size, size * 1.2, matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    insert.snippet = ops + head + body + " ET";
    return insert;
}

}  // namespace Kestrix::PDF::Pdfium
