/*
 * Finds which characters a PDF font can show, and with which code, glyph and width.
 * ForEachCharacter walks the font's encoding; CoderOfDocumentFont stores its findings in a map
 * once, and CharacterGlyphsOf lists them with their glyphs. CoderOfWrittenFont instead asks
 * `encode` at each lookup and checks the answer against the font. The first coder shares ownership
 * of its font, while the second keeps plain pointers to font and context, which must both outlive
 * it.
 */
#include "FontReuse.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Kestrix::PDF::Pdfium {

namespace {

// The glyph the engine draws a character id with; 0 for none.
int GlyphOf(fz_context* ctx, pdf_font_desc* font, int cid) {
    // A lookup that fails or gives a negative index is treated like glyph 0, so one bad character
    // id does not end a walk over the whole encoding.
    int glyph = 0;
    fz_try(ctx) {
        glyph = pdf_font_cid_to_gid(ctx, font, cid);
    }
    fz_catch(ctx) {
        glyph = 0;
    }
    return std::max(glyph, 0);
}

std::string CodeBytes(unsigned int code, int length) {
    std::string bytes;
    // The highest byte comes first, and leading zeros are kept because the length is part of the
    // code: 0x41 with length 2 gives the bytes 00 41.
    for (int i = length - 1; i >= 0; --i) bytes += char((code >> (8 * i)) & 0xFF);
    return bytes;
}

// The character id a code stands for in the font's encoding; -1 for none.
int CidOf(pdf_font_desc* font, const std::string& code) {
    if (!font->encoding) return -1;
    auto* at = reinterpret_cast<unsigned char*>(const_cast<char*>(code.data()));
    unsigned int value = 0;
    const int length = pdf_decode_cmap(font->encoding, at, at + code.size(), &value);
    // The bytes must form exactly one code. If only the first of two bytes is consumed, the string
    // is no single character of this font.
    if (length != int(code.size())) return -1;
    return pdf_lookup_cmap(font->encoding, value);
}

}  // namespace

// The font's ToUnicode map is asked first, then the table MuPDF built for the character ids. A
// lone 0 counts as no answer, so callers get at least one character.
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

double AdvanceOf(fz_context* ctx, pdf_font_desc* font, int cid) {
    return pdf_lookup_hmtx(ctx, font, cid).w;
}

namespace {

struct CharacterCode {
    unsigned int code;
    int length;  // in bytes
    int cid;
    std::uint32_t character;
    int glyph;
};

// Each code of the font's encoding that stands for one character the font has a glyph for; the
// first code of a character only.
void ForEachCharacter(fz_context* ctx, pdf_font_desc* font,
                      const std::function<void(const CharacterCode&)>& visit) {
    // Holds the characters already visited, across all ranges of the encoding.
    std::unordered_set<std::uint32_t> seen;
    const pdf_cmap* encoding = font->encoding;
    for (int range = 0; encoding && range < encoding->codespace_len; ++range) {
        const auto& space = encoding->codespace[range];
        // Limits a range to 65536 codes, so that a four-byte range from 0 to 0xFFFFFFFF ends at
        // 0xFFFF instead of running through billions of codes.
        const unsigned int last = std::min(space.high, space.low + 0xFFFFu);
        // The second test ends the loop when `code` wraps to 0 after the highest unsigned value.
        for (unsigned int code = space.low; code <= last && code >= space.low; ++code) {
            const int cid = pdf_lookup_cmap(font->encoding, code);
            int ucs[8];
            // A code for several characters, such as an "fi" ligature, is passed over since it
            // cannot stand for one of them.
            if (cid < 0 || UnicodeOf(*font, cid, ucs) != 1 || seen.count(std::uint32_t(ucs[0])))
                continue;
            const int glyph = GlyphOf(ctx, font, cid);
            if (glyph == 0) continue;
            // Noted only once a glyph is found, so a later code of the same character can still
            // serve when an earlier one has none.
            seen.insert(std::uint32_t(ucs[0]));
            visit({code, space.n, cid, std::uint32_t(ucs[0]), glyph});
        }
    }
}

}  // namespace

FontCoder CoderOfDocumentFont(fz_context* ctx, std::shared_ptr<pdf_font_desc> font) {
    auto codes = std::make_shared<std::unordered_map<std::uint32_t, FontGlyph>>();
    ForEachCharacter(ctx, font.get(), [&](const CharacterCode& at) {
        codes->emplace(at.character, FontGlyph{CodeBytes(at.code, at.length),
                                               AdvanceOf(ctx, font.get(), at.cid)});
    });
    return [codes, font](std::uint32_t character) -> std::optional<FontGlyph> {
        const auto found = codes->find(character);
        if (found == codes->end()) return std::nullopt;
        return found->second;
    };
}

std::vector<IFont::CharacterGlyph> CharacterGlyphsOf(fz_context* ctx, pdf_font_desc* font) {
    std::vector<IFont::CharacterGlyph> glyphs;
    ForEachCharacter(ctx, font, [&](const CharacterCode& at) {
        glyphs.push_back({char32_t(at.character), std::uint32_t(at.glyph)});
    });
    return glyphs;
}

FontCoder CoderOfWrittenFont(fz_context* ctx, pdf_font_desc* font,
                             std::function<std::optional<std::string>(std::uint32_t)> encode) {
    return [ctx, font,
            encode = std::move(encode)](std::uint32_t character) -> std::optional<FontGlyph> {
        const std::optional<std::string> code = encode(character);
        if (!code) return std::nullopt;
        const int cid = CidOf(font, *code);
        // A code alone is not enough: without a glyph the character would show as missing, so the
        // caller is told that the font cannot show it.
        if (cid < 0 || GlyphOf(ctx, font, cid) == 0) return std::nullopt;
        return FontGlyph{*code, AdvanceOf(ctx, font, cid)};
    };
}

}  // namespace Kestrix::PDF::Pdfium
