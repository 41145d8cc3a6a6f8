#include "FontReuse.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "ContentRewriter.h"
#include "Unicode.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// A TJ gap that stands for a word space when the font has no space glyph: a quarter em.
constexpr float kDefaultSpace = -250;

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + ">";
}

bool HasGlyph(fz_context* ctx, pdf_font_desc* font, int cid) {
    int glyph = 0;
    fz_try(ctx) {
        glyph = pdf_font_cid_to_gid(ctx, font, cid);
    }
    fz_catch(ctx) {
        glyph = 0;
    }
    return glyph > 0;
}

// Character code of every character the font can show, as the bytes a string holds.
std::unordered_map<std::uint32_t, std::string> CodesOf(fz_context* ctx, pdf_font_desc* font) {
    std::unordered_map<std::uint32_t, std::string> codes;
    const pdf_cmap* encoding = font->encoding;
    for (int range = 0; range < encoding->codespace_len; ++range) {
        const auto& space = encoding->codespace[range];
        const unsigned int last = std::min(space.high, space.low + 0xFFFFu);
        for (unsigned int code = space.low; code <= last && code >= space.low; ++code) {
            const int cid = pdf_lookup_cmap(font->encoding, code);
            int ucs[8];
            if (cid < 0 || UnicodeOf(*font, cid, ucs) != 1 || codes.count(std::uint32_t(ucs[0])) ||
                !HasGlyph(ctx, font, cid))
                continue;
            std::string bytes;
            for (int i = space.n - 1; i >= 0; --i) bytes += char((code >> (8 * i)) & 0xFF);
            codes.emplace(std::uint32_t(ucs[0]), bytes);
        }
    }
    return codes;
}

std::string LiftedTextOf(const std::vector<const LiftedText*>& parts) {
    std::u16string text;
    for (const LiftedText* part : parts) text += part->text;
    return ToUtf8(text);
}

// Every glyph where it stood, measured along the baseline from the first one, in thousandths
// of the font size.
std::optional<std::string> Replay(fz_context* ctx, const std::vector<const LiftedText*>& parts) {
    const LiftedText& first = *parts.front();
    if (first.glyphs.empty() || !(first.pageSize > 0) ||
        !(first.direction[0] || first.direction[1]))
        return std::nullopt;
    pdf_font_desc* font = first.font.desc.get();
    const double x0 = first.glyphs.front().x;
    const double y0 = first.glyphs.front().y;
    std::string out = "[";
    double pen = 0;
    for (const LiftedText* part : parts)
        for (const ShownGlyph& glyph : part->glyphs) {
            const double at =
                ((glyph.x - x0) * first.direction[0] + (glyph.y - y0) * first.direction[1]) /
                first.pageSize * 1000;
            if (std::fabs(pen - at) > 0.01) out += PdfNumber(pen - at) + " ";
            out += Hex(glyph.code) + " ";
            pen = at + pdf_lookup_hmtx(ctx, font, glyph.cid).w;
        }
    return out + "] TJ";
}

// The text with the font's own codes; word spaces the font cannot show become TJ gaps.
std::optional<std::string> Encode(fz_context* ctx, const ShownFont& font,
                                  const std::u16string& text) {
    const auto codes = CodesOf(ctx, font.desc.get());
    const float space = font.spaceAdjust != 0 ? font.spaceAdjust : kDefaultSpace;
    std::string out = "[";
    for (std::uint32_t c : CodePoints(text)) {
        if (c == '\r') continue;
        if (c == '\n') {
            out += "] TJ T* [";
            continue;
        }
        const auto code = codes.find(c);
        if (code != codes.end())
            out += Hex(code->second) + " ";
        else if (c == ' ')
            out += PdfNumber(space) + " ";
        else
            return std::nullopt;
    }
    return out + "] TJ";
}

}  // namespace

int UnicodeOf(const pdf_font_desc& font, int cid, int (&out)[8]) {
    int count = font.to_unicode ? pdf_lookup_cmap_full(font.to_unicode, cid, out) : 0;
    if (count == 0 && std::size_t(cid) < font.cid_to_ucs_len) {
        out[0] = font.cid_to_ucs[cid];
        count = 1;
    }
    if (count == 0 || (count == 1 && out[0] == 0)) {
        out[0] = 0xFFFD;
        count = 1;
    }
    return std::min(count, 8);
}

std::optional<std::string> ShowInLiftedFont(fz_context* ctx,
                                            const std::vector<const LiftedText*>& parts,
                                            const std::u16string& text, float,
                                            const TransformMatrix&) {
    if (parts.empty() || !parts.front()->font.desc || !parts.front()->font.desc->encoding)
        return std::nullopt;
    for (const LiftedText* part : parts)
        if (part->font.desc != parts.front()->font.desc) return std::nullopt;
    if (parts.front()->font.desc->wmode != 0) return std::nullopt;
    if (ToUtf8(text) == LiftedTextOf(parts)) return Replay(ctx, parts);
    return Encode(ctx, parts.front()->font, text);
}

}  // namespace Kestrix::PDF::Pdfium
