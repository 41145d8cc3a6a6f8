#include "TextWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "ContentRewriter.h"
#include "FontChoice.h"
#include "FontReuse.h"
#include "TextLayout.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu/";

class NamedFont : public IFont {
public:
    NamedFont(std::string family, std::string style)
        : m_family(std::move(family)), m_style(std::move(style)) {}
    std::string GetFamilyName() const override { return m_family; }
    std::string GetStyleName() const override { return m_style; }
    // A case-sensitive search of the style name, so "Bold Italic" counts as both bold and italic.
    bool IsBold() const override { return m_style.find("Bold") != std::string::npos; }
    bool IsItalic() const override { return m_style.find("Italic") != std::string::npos; }
    bool IsValid() const override { return !m_family.empty(); }

private:
    std::string m_family;
    std::string m_style;
};

// A standard font (path empty) or a font file, written into the document once and kept for
// all text that needs it; null when the file is not there.
const WrittenResource* WrittenFont(DocumentState& document, const std::string& name,
                                   const std::string& path) {
    // The cache is shared with AlphaState, whose keys start with "ca ".
    auto& written = document.WrittenResources();
    if (auto known = written.find(name); known != written.end()) return &known->second;
    // A missing file is answered with null before anything is cached or written, so the slot
    // simply shows no characters instead of failing the whole insertion.
    if (!path.empty() && ::access(path.c_str(), R_OK) != 0) return nullptr;
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    WrittenResource font;
    RunGuarded(ctx, "Cannot prepare the text's font", ErrorCode::Unknown, [&] {
        fz_try(ctx) {
            // The two kinds take different codes: the standard font is a simple font with one-byte
            // Latin codes, the file a CID font with two-byte codes. The encoders in AddStandIns
            // must match this choice.
            if (path.empty()) {
                font.font = fz_new_base14_font(ctx, name.c_str());
                font.resource = pdf_add_simple_font(ctx, doc, font.font, PDF_SIMPLE_ENCODING_LATIN);
            } else {
                font.font = fz_new_font_from_file(ctx, nullptr, path.c_str(), 0, 0);
                font.resource = pdf_add_cid_font(ctx, doc, font.font);
            }
            font.desc = pdf_load_font(ctx, doc, nullptr, font.resource);
        }
        fz_catch(ctx) {
            // MuPDF's drop functions accept null, so this releases whatever had been made,
            // whichever step failed, before the error goes on to RunGuarded.
            pdf_drop_font(ctx, font.desc);
            pdf_drop_obj(ctx, font.resource);
            fz_drop_font(ctx, font.font);
            fz_rethrow(ctx);
        }
    });
    return &written.emplace(name, font).first->second;
}

// A graphics state with the fill alpha, one per alpha and document.
pdf_obj* AlphaState(DocumentState& document, float alpha) {
    // The key is the alpha as printed, so two values that PdfNumber writes alike share one state.
    const std::string name = "ca " + PdfNumber(alpha);
    auto& written = document.WrittenResources();
    if (auto known = written.find(name); known != written.end()) return known->second.resource;
    fz_context* ctx = document.ctx();
    WrittenResource state;
    RunGuarded(ctx, "Cannot prepare the text's colour", ErrorCode::Unknown, [&] {
        state.resource = pdf_add_new_dict(ctx, document.doc(), 2);
        pdf_dict_put(ctx, state.resource, PDF_NAME(Type), PDF_NAME(ExtGState));
        pdf_dict_put_real(ctx, state.resource, PDF_NAME(ca), alpha);
    });
    return written.emplace(name, state).first->second.resource;
}

// One font text may be written in. Fonts that are not the document's own are written into the
// document only when a character needs them.
struct FontSlot {
    FontCoder coder;
    std::function<pdf_obj*()> resource;
};

FontSlot DocumentFontSlot(fz_context* ctx, const std::shared_ptr<pdf_font_desc>& font,
                          pdf_obj* resource) {
    // The coder is built at the first character asked for. It sits behind a shared pointer so that
    // copies of the slot's function, such as those MakeTextInsert collects, use the same one. The
    // closure also holds the font, while the resource is only borrowed.
    auto coder = std::make_shared<FontCoder>();
    return {[ctx, font, coder](std::uint32_t c) {
                if (!*coder) *coder = CoderOfDocumentFont(ctx, font);
                return (*coder)(c);
            },
            [resource] { return resource; }};
}

// A standard font (file empty) or a DejaVu file, the character's code made by `encode`.
FontSlot WrittenFontSlot(
    DocumentState& document, const std::string& name, const std::string& file,
    std::function<std::optional<std::string>(const WrittenResource&, std::uint32_t)> encode) {
    // State shared by the slot's two functions and their copies. The coder fills it in and the
    // resource function reads it, so the resource is null until a character has been asked for.
    struct Made {
        bool tried = false;
        const WrittenResource* font = nullptr;
        FontCoder coder;
    };
    auto made = std::make_shared<Made>();
    auto make = [&document, name, file, encode, made] {
        if (made->tried) return;
        // Set before the attempt, so a font that is missing or fails to load is not tried again by
        // this slot.
        made->tried = true;
        made->font = WrittenFont(document, name, file.empty() ? "" : kDejaVuFolder + file);
        if (!made->font) return;
        const WrittenResource* font = made->font;
        made->coder =
            CoderOfWrittenFont(document.ctx(), font->desc,
                               [font, encode](std::uint32_t c) { return encode(*font, c); });
    };
    return {[made, make](std::uint32_t c) -> std::optional<FontGlyph> {
                make();
                return made->coder ? made->coder(c) : std::nullopt;
            },
            [made] { return made->font ? made->font->resource : nullptr; }};
}

// The standard font and the DejaVu font of the kind, in that order.
void AddStandIns(DocumentState& document, const FontKind& kind, std::vector<FontSlot>& slots) {
    const std::string standard = StandardFont(kind);
    slots.push_back(
        WrittenFontSlot(document, standard, "",
                        [](const WrittenResource&, std::uint32_t c) -> std::optional<std::string> {
                            // The code is the character's Windows-1252 byte: U+20AC becomes 0x80.
                            // A character outside that set has no code here, which leaves it to
                            // another slot.
                            const int code = fz_windows_1252_from_unicode(int(c));
                            if (code < 0) return std::nullopt;
                            return std::string(1, char(code));
                        }));
    fz_context* ctx = document.ctx();
    const std::string file = DejaVuFile(kind);
    slots.push_back(WrittenFontSlot(
        document, file, file,
        [ctx](const WrittenResource& font, std::uint32_t c) -> std::optional<std::string> {
            int glyph = 0;
            // A MuPDF error counts as a missing glyph, so one failed look-up does not end the
            // layout. Glyph 0 is the font's "not defined" shape and is refused for the same
            // reason.
            fz_try(ctx) {
                glyph = fz_encode_character(ctx, font.font, int(c));
            }
            fz_catch(ctx) {
                glyph = 0;
            }
            if (glyph <= 0 || glyph > 0xFFFF) return std::nullopt;
            // The code is the glyph number, high byte first: glyph 0x0124 becomes the bytes 01 24.
            // That is why numbers above 0xFFFF are refused.
            return std::string{char(glyph >> 8), char(glyph & 0xFF)};
        }));
}

// The lifted parts can be written in their own font glyph by glyph.
bool Replayable(const LiftedFont& lifted) {
    // The emptiness test has to come first, since the next line takes the front part.
    if (lifted.parts.empty() || !lifted.resource) return false;
    const LiftedText& first = *lifted.parts.front();
    // Glyphs are placed along a horizontal baseline, so a font with vertical writing mode is
    // turned down. Writing the size test as a negation also rejects NaN.
    if (!first.font || !first.font->desc || !first.font->desc->encoding || first.glyphs.empty() ||
        !(first.pageSize > 0) || first.font->desc->wmode != 0)
        return false;
    // The parts must share one loaded font object, as their glyph codes are all read through the
    // first part's font.
    return std::all_of(lifted.parts.begin(), lifted.parts.end(), [&](const LiftedText* part) {
        return part->font && part->font->desc == first.font->desc;
    });
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    // Unsigned, so that bytes from 0x80 up give a valid index after the shift. The bytes 41 0F
    // become "<410F>".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + ">";
}

bool SameColour(const float* rgb, float alpha, const RGBAColor& color) {
    // Lifted colours are fractions while RGBAColor holds whole steps, so both are compared in
    // steps of 1/255: 0.5 becomes 127.5 and rounds to 128.
    const auto byte = [](float v) { return std::lround(std::clamp(v, 0.f, 1.f) * 255); };
    return byte(rgb[0]) == color.red && byte(rgb[1]) == color.green && byte(rgb[2]) == color.blue &&
           byte(alpha) == color.alpha;
}

// The text, its place, size and colour are those the lifted parts had.
bool SamePlace(const LiftedFont& lifted, const std::u16string& text, float size,
               const RGBAColor& color, const TransformMatrix& matrix) {
    std::u16string liftedText;
    for (const LiftedText* part : lifted.parts) liftedText += part->text;
    const LiftedText& first = *lifted.parts.front();
    const TransformMatrix& p = first.placement;
    const double unit = first.fontSize;
    // Size and matrix are compared as a product, because the same look can be split between them
    // in different ways: size 12 with scale 1 equals size 1 with scale 12. The tolerance is a
    // thousandth of the lifted font size for the scale terms and 0.001 for the position.
    const auto near = [&](double written, double was, double scale) {
        return std::fabs(written - was) <= 1e-3 * scale;
    };
    return liftedText == text && near(size * matrix.a, unit * p.a, unit) &&
           near(size * matrix.b, unit * p.b, unit) && near(size * matrix.c, unit * p.c, unit) &&
           near(size * matrix.d, unit * p.d, unit) && near(matrix.e, p.e, 1) &&
           near(matrix.f, p.f, 1) && SameColour(first.rgb, first.alpha, color);
}

// The text keeps the family and style it was lifted with.
bool KeepsLiftedFont(const LiftedFont& lifted, const IFont& font) {
    return !lifted.parts.empty() && lifted.parts.front()->font &&
           font.GetFamilyName() == lifted.parts.front()->font->family &&
           font.GetStyleName() == lifted.parts.front()->font->style;
}

// ... and its font can take edits.
bool SameFont(const LiftedFont& lifted, const IFont& font) {
    return Replayable(lifted) && KeepsLiftedFont(lifted, font);
}

// The show operators of the lines, each glyph put where the layout places it; the byte
// '\x01' followed by n stands for the name of the insertion's resource n.
std::string ShowOperators(const std::vector<PlacedLine>& lines, const std::vector<int>& resourceOf,
                          float size, const TransformMatrix& matrix) {
    const double along = std::hypot(matrix.a, matrix.b);
    const double up = std::hypot(matrix.c, matrix.d);
    // Layout measures `across` in units of the baseline's scale, but Ts is scaled by the matrix's
    // upward axis, so the ratio converts one to the other. With size 10, along 2 and up 1, an
    // `across` of 100 gives a rise of 2. A matrix with no height gets no rise.
    const double riseUnit = up > 0 ? size * along / up / 1000 : 0;
    std::string ops;
    // No slot has index -1, so the first glyph selects its font. Font and rise are kept outside
    // the line loop because the PDF text state survives T*; the pen starts again at 0 on each
    // line.
    int font = -1;
    double rise = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // T* goes back to the line's start and down by the TL leading that MakeTextInsert sets. An
        // empty line still gets its T*, so blank lines keep their height.
        if (l > 0) ops += "T* ";
        double pen = 0;
        bool open = false;
        for (const PlacedGlyph& glyph : lines[l]) {
            const double wantedRise = glyph.across * riseUnit;
            const bool newFont = glyph.font != font;
            const bool newRise = std::fabs(wantedRise - rise) > 1e-6;
            // Tf and Ts cannot stand inside a TJ array, so an open array is shown first and a new
            // one started after them.
            if (open && (newFont || newRise)) {
                ops += "] TJ ";
                open = false;
            }
            if (newFont) {
                ops += '\x01';
                ops += char(resourceOf.at(std::size_t(glyph.font)));
                ops += " " + ExactPdfNumber(size) + " Tf ";
                font = glyph.font;
            }
            if (newRise) {
                ops += PdfNumber(wantedRise) + " Ts ";
                rise = wantedRise;
            }
            if (!open) {
                ops += "[";
                open = true;
            }
            // TJ numbers are subtracted from the pen position, hence pen minus target: a pen at
            // 500 and a glyph at 600 give -100, which moves right by 100. Gaps that print as 0 are
            // left out.
            const std::string gap = PdfNumber(pen - glyph.at);
            if (gap != "0") ops += gap + " ";
            ops += Hex(glyph.code) + " ";
            pen = glyph.at + glyph.advance;
        }
        if (open) ops += "] TJ ";
    }
    return ops;
}

// Text lifted from under a clip is written back under it, so that what the clip hid stays
// hidden; the clip goes where the text goes.
std::string UnderLiftedClip(const LiftedFont& lifted, float size, const TransformMatrix& matrix,
                            const std::string& ops,
                            const std::function<std::string(pdf_obj* font)>& fontName) {
    if (lifted.parts.empty() || !lifted.parts.front()->clip) return ops;
    const LiftedText& first = *lifted.parts.front();
    // Folds the font size into the matrix, so a change of size moves the clip just as a change of
    // matrix does.
    const auto textSpace = [](const TransformMatrix& m, double scale) {
        return fz_pre_scale(
            fz_make_matrix(float(m.a), float(m.b), float(m.c), float(m.d), float(m.e), float(m.f)),
            float(scale), float(scale));
    };
    const fz_matrix was = textSpace(first.placement, first.fontSize);
    const fz_matrix now = textSpace(matrix, size);
    fz_matrix moved = fz_identity;
    // Goes back through the old text space and out through the new one: text moved 50 to the right
    // takes its clip 50 to the right. A lifted matrix that cannot be inverted leaves the clip
    // where it was.
    if (std::fabs(was.a * was.d - was.b * was.c) > 1e-12)
        moved = fz_concat(fz_invert_matrix(was), now);
    // The q and Q pair ends the clip with the text, so content after the insertion is not cut by
    // it.
    return "q " + first.clip->Operators(moved, fontName) + ops + " Q";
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

bool WritesBackUnchanged(const LiftedFont& lifted, const std::u16string& text, const IFont& font,
                         float size, const RGBAColor& color, const TransformMatrix& matrix) {
    // KeepsLiftedFont must run first: it fails on empty parts, whose front SamePlace would read.
    // Replayable is not asked for, so text in a font that cannot take edits can still count as
    // unchanged.
    return KeepsLiftedFont(lifted, font) && SamePlace(lifted, text, size, color, matrix);
}

// The returned edit holds its own reference to each resource. If a step fails once resources are
// being collected, the partial edit goes to DropEdit and the error is thrown on.
ContentEdit MakeTextInsert(DocumentState& document, const std::u16string& text, const IFont& font,
                           float size, const RGBAColor& color, const TransformMatrix& matrix,
                           const LiftedFont& lifted) {
    fz_context* ctx = document.ctx();
    std::vector<FontSlot> slots;
    std::vector<PlacedLine> lines;
    if (SameFont(lifted, font)) {
        const ShownFont& shown = *lifted.parts.front()->font;
        slots.push_back(DocumentFontSlot(ctx, shown.desc, lifted.resource));
        AddStandIns(
            document,
            KindOfFont(ctx, *shown.desc, lifted.resource, shown.name, shown.bold, shown.italic),
            slots);
        pdf_font_desc* desc = shown.desc.get();
        const LiftedLine line(lifted.parts,
                              [ctx, desc](int cid) { return AdvanceOf(ctx, desc, cid); });
        std::vector<FontCoder> coders;
        for (const FontSlot& slot : slots) coders.push_back(slot.coder);
        std::optional<PlacedLine> edited;
        // Under a clip the words that follow stay put, so that nothing it hid moves into sight.
        const bool clipped = lifted.parts.front()->clip != nullptr;
        // Edited handles a single line only. Text with a line feed, or with a character none of
        // the slots can show, is laid out afresh instead, keeping the lifted line's word space.
        if (text.find(u'\n') == std::u16string::npos) edited = line.Edited(text, coders, clipped);
        lines = edited ? std::vector<PlacedLine>{*edited} : LaidOut(text, coders, line.WordSpace());
    } else {
        // With another font, or one that cannot be replayed, the lifted glyph positions are not
        // used. The lifted colour and clip below still apply.
        AddStandIns(document, KindOfFamily(font.GetFamilyName(), font.IsBold(), font.IsItalic()),
                    slots);
        std::vector<FontCoder> coders;
        for (const FontSlot& slot : slots) coders.push_back(slot.coder);
        // A word space of 250 thousandths is a quarter of the font size, or 3 units at size 12.
        lines = LaidOut(text, coders, 250);
    }

    // Only the fonts a glyph uses become resources of the insertion.
    ContentEdit insert;
    // Maps a slot to its index among the insertion's resources; -1 means not registered yet.
    std::vector<int> resourceOf(slots.size(), -1);
    const auto addResource = [&](pdf_obj* kind, pdf_obj* object) {
        // The entry is added before the reference is taken, so a failing push_back leaves no
        // reference without an owner.
        insert.resources.push_back({kind, nullptr});
        insert.resources.back().resource = pdf_keep_obj(ctx, object);
        return char(insert.resources.size() - 1);
    };
    std::string ops;
    try {
        for (const PlacedLine& line : lines)
            for (const PlacedGlyph& glyph : line) {
                int& resource = resourceOf.at(std::size_t(glyph.font));
                if (resource != -1) continue;
                pdf_obj* object = slots[std::size_t(glyph.font)].resource();
                if (!object) ThrowEngineError("No font for the text", ErrorCode::Unknown);
                resource = addResource(PDF_NAME(Font), object);
            }
        const float alpha = std::clamp(color.alpha, 0, 255) / 255.f;
        // Full opacity needs no graphics state: 255 gives exactly 1, while 128 gives about 0.502
        // and adds a "gs" ahead of the text.
        if (alpha < 1) {
            ops += '\x01';
            ops += addResource(PDF_NAME(ExtGState), AlphaState(document, alpha));
            ops += " gs ";
        }
    } catch (...) {
        document.DropEdit(insert);
        throw;
    }

    // A colour that was not changed keeps the precision it was lifted with.
    const auto channel = [](std::int32_t v) { return std::clamp(v, 0, 255) / 255.0; };
    double rgb[3] = {channel(color.red), channel(color.green), channel(color.blue)};
    if (!lifted.parts.empty()) {
        // A lifted red of 0.334 reaches the caller as 85, and writing 85/255 would shift it
        // slightly. When all three channels round to the same steps, the lifted values are written
        // instead.
        const float* exact = lifted.parts.front()->rgb;
        bool same = true;
        for (int i = 0; i < 3; ++i)
            same = same && std::lround(exact[i] * 255) == std::lround(rgb[i] * 255);
        if (same) std::copy(exact, exact + 3, rgb);
    }
    ops = PdfNumber(rgb[0]) + " " + PdfNumber(rgb[1]) + " " + PdfNumber(rgb[2]) + " rg " + ops;
    // The leading is 1.2 times the size, so lines at size 10 stand 12 apart before the matrix
    // scales them. Tm also sets the line start that T* counts from.
    ops += "BT " + ExactPdfNumber(size * 1.2) + " TL " + ExactPdfNumber(matrix.a) + " " +
           ExactPdfNumber(matrix.b) + " " + ExactPdfNumber(matrix.c) + " " +
           ExactPdfNumber(matrix.d) + " " + ExactPdfNumber(matrix.e) + " " +
           ExactPdfNumber(matrix.f) + " Tm ";
    ops += ShowOperators(lines, resourceOf, size, matrix) + "ET";
    try {
        // A clip may itself name fonts. Each distinct one is registered once, at the end of the
        // list, so the indices already written into `ops` stay valid.
        std::map<pdf_obj*, char> clipFonts;
        insert.snippet = UnderLiftedClip(lifted, size, matrix, ops, [&](pdf_obj* font) {
            if (!clipFonts.count(font)) clipFonts[font] = addResource(PDF_NAME(Font), font);
            return std::string(1, '\x01') + clipFonts[font];
        });
    } catch (...) {
        document.DropEdit(insert);
        throw;
    }
    return insert;
}

}  // namespace Kestrix::PDF::Pdfium
