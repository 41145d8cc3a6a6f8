/*
 * Sorts a typeface into serif, monospaced, bold and italic, and names a substitute font of that
 * kind. KindOfName judges by words in the name alone. KindOfFamily then replaces the style with
 * the caller's, whereas KindOfFont adds what the descriptor and the font program tell. Both leave
 * `serif` false when `mono` is true, and StandardFont and DejaVuFile build a font name from the
 * result.
 */
#include "FontChoice.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "EngineContext.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Font descriptor flags.
constexpr int kFixedPitch = 1 << 0;
constexpr int kSerif = 1 << 1;
constexpr int kItalic = 1 << 6;
constexpr int kForceBold = 1 << 18;

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

// TeX's Computer Modern and Latin Modern names say their kind in a prefix: "cmtt10" is
// monospaced, "cmss" sans serif, "cmbx" bold, "cmti" italic; the other "cm" faces are serif.
bool IsTexName(const std::string& name) {
    return name.rfind("cm", 0) == 0 || name.rfind("lm", 0) == 0 || name.rfind("ec-", 0) == 0 ||
           name.rfind("sfrm", 0) == 0;
}

FontKind KindOfName(const std::string& rawName) {
    const std::string name = Lower(rawName);
    FontKind kind;
    kind.mono = HasAny(name, {"mono", "courier", "typewriter", "consol", "cmtt", "lmtt", "sftt",
                              "fixed", "menlo", "inconsolata"});
    // Words for sans serif outweigh those for serif: "sans-serif" contains both and "Century
    // Gothic" matches "century" and "gothic", yet neither counts as serif.
    const bool sans = HasAny(name, {"sans", "helvet", "arial", "verdana", "cmss", "lmss", "sfss",
                                    "tahoma", "calibri", "gothic", "grotesk"});
    kind.serif =
        !kind.mono && !sans &&
        (HasAny(name, {"serif", "times", "roman", "georgia", "garamond", "palat", "book", "minion",
                       "cambria", "century", "nimbusrom", "utopia", "charter", "baskerville"}) ||
         IsTexName(name));
    kind.bold = HasAny(name, {"bold", "black", "heavy", "semibold", "demi", "cmbx", "lmbx", "cmb10",
                              "sfbx", "-bd"});
    kind.italic = HasAny(
        name, {"italic", "oblique", "slant", "cmti", "cmsl", "cmmi", "lmti", "sfti", "sfsl"});
    return kind;
}

// /FontWeight of the descriptor, also that of a composite font's descendant; 0 when unknown.
int FontWeight(fz_context* ctx, pdf_obj* dict) {
    int weight = 0;
    fz_try(ctx) {
        pdf_obj* descriptor = pdf_dict_get(ctx, dict, PDF_NAME(FontDescriptor));
        // A composite font has no descriptor of its own; its first descendant carries it.
        if (!descriptor) {
            pdf_obj* descendants = pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts));
            descriptor =
                pdf_dict_get(ctx, pdf_array_get(ctx, descendants, 0), PDF_NAME(FontDescriptor));
        }
        weight = pdf_to_int(ctx, pdf_dict_gets(ctx, descriptor, "FontWeight"));
    }
    // An error costs only this one sign of boldness: 0 lies below the bold threshold, and the name
    // and flags still count.
    fz_catch(ctx) {
        weight = 0;
    }
    return weight;
}

}  // namespace

FontKind KindOfFamily(const std::string& family, bool bold, bool italic) {
    // The style words in the name are overruled, so "Arial Bold" with `bold` false gives a regular
    // face.
    FontKind kind = KindOfName(family);
    kind.bold = bold;
    kind.italic = italic;
    return kind;
}

FontKind KindOfFont(fz_context* ctx, const pdf_font_desc& desc, pdf_obj* dict,
                    const std::string& name, bool bold, bool italic) {
    FontKind kind = KindOfName(name);
    // KindOfName does not report that it saw a sans serif name, so the name is searched again. A
    // font called "Helvetica" then stays sans serif even if its descriptor sets the serif flag.
    const bool namedSans =
        !kind.serif && !kind.mono && HasAny(Lower(name), {"sans", "helvet", "arial", "cmss"});
    kind.mono = kind.mono || (desc.flags & kFixedPitch) != 0;
    // Needs the final `mono`: a font named "Times" with the fixed pitch flag becomes monospaced
    // and must lose the serif its name gave it.
    kind.serif = !kind.mono && (kind.serif || ((desc.flags & kSerif) != 0 && !namedSans));
    // Any one sign is enough. A weight of 700 makes the font bold, 500 does not, and an unknown
    // weight leaves it to the other signs.
    kind.bold = kind.bold || bold || (desc.flags & kForceBold) != 0 || FontWeight(ctx, dict) >= 600;
    kind.italic = kind.italic || italic || (desc.flags & kItalic) != 0 || desc.italic_angle != 0;
    return kind;
}

std::string StandardFont(const FontKind& kind) {
    if (kind.serif) {
        if (kind.bold && kind.italic) return "Times-BoldItalic";
        if (kind.bold) return "Times-Bold";
        return kind.italic ? "Times-Italic" : "Times-Roman";
    }
    // Bold and italic monospaced gives "Courier-BoldOblique". A regular face has an empty suffix
    // and so gets no hyphen either.
    const std::string suffix =
        std::string(kind.bold ? "Bold" : "") + (kind.italic ? "Oblique" : "");
    return std::string(kind.mono ? "Courier" : "Helvetica") + (suffix.empty() ? "" : "-" + suffix);
}

std::string DejaVuFile(const FontKind& kind) {
    const std::string family = kind.mono    ? "DejaVuSansMono"
                               : kind.serif ? "DejaVuSerif"
                                            : "DejaVuSans";
    // The serif family names its slanted faces differently: "DejaVuSerif-BoldItalic.ttf" but
    // "DejaVuSans-BoldOblique.ttf".
    const std::string slant = kind.serif ? "Italic" : "Oblique";
    const std::string suffix = std::string(kind.bold ? "Bold" : "") + (kind.italic ? slant : "");
    return family + (suffix.empty() ? "" : "-" + suffix) + ".ttf";
}

}  // namespace Kestrix::PDF::Pdfium
