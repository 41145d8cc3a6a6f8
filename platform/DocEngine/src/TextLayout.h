#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShownFont.h"

namespace Kestrix::PDF::Pdfium {

// A glyph on a line. Distances are thousandths of the font size from the line's origin:
// `at` along the baseline, `across` above it.
struct PlacedGlyph {
    int font = 0;  // which of the fonts the text is written in shows it
    std::string code;
    double at = 0;
    double across = 0;
    double advance = 0;  // how far showing it moves the pen
};
using PlacedLine = std::vector<PlacedGlyph>;

// A character as a font shows it.
struct FontGlyph {
    std::string code;
    double advance = 0;
};
// What a font can show; the fonts text may be written in come in order of preference.
using FontCoder = std::function<std::optional<FontGlyph>(std::uint32_t character)>;

// Text laid out from scratch, lines split at line feeds: each line in the first font that
// shows all of it, else each character in the first font that shows it; characters no font
// shows become '?'. A word space no font shows moves the pen by `wordSpace`.
std::vector<PlacedLine> LaidOut(const std::u16string& text, const std::vector<FontCoder>& fonts,
                                double wordSpace);

// A line as it was lifted, its glyphs where they stood: the text of one or more hidden parts
// of one line in one font, `advance` telling each glyph's width in that font.
class LiftedLine {
public:
    LiftedLine(const std::vector<const LiftedText*>& parts,
               const std::function<double(int cid)>& advance);

    const std::u16string& Text() const { return m_text; }
    // The width a word space gets where the font has none: the line's usual gap between words.
    double WordSpace() const { return m_wordSpace; }

    // `text` (one line) placed so that what it shares with the lifted text at its start and its
    // end stays where it stood: the characters in between are set in `fonts` (the first being
    // the lifted font) from where the replaced ones began, and what follows on the same piece
    // of the line moves by the width that changed; pieces further on, beyond a wide gap, stay
    // while the gap takes the change. With `followersStay` no word after the change moves.
    // Nothing when a character cannot be shown.
    std::optional<PlacedLine> Edited(const std::u16string& text,
                                     const std::vector<FontCoder>& fonts,
                                     bool followersStay = false) const;

private:
    // A glyph, or a word space a reader sees in a gap.
    struct Unit {
        std::u16string text;
        bool glyph = false;
        std::string code;
        double at = 0;
        double end = 0;  // a word space ends where it starts: the gap after it is its width
        double across = 0;
    };

    std::size_t LeaderEnd(std::size_t first) const;
    void Lead(std::size_t first, std::size_t end, double textEnd, PlacedLine& line) const;

    std::vector<Unit> m_units;
    std::u16string m_text;
    double m_wordSpace = 250;
};

}  // namespace Kestrix::PDF::Pdfium
