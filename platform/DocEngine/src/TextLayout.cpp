#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "Unicode.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// A gap of at least this many thousandths of the font size splits a line into pieces that
// stand on their own: tab stops, a page number set flush right, columns of a listing.
constexpr double kPieceGap = 1000;
// Without word spaces to learn from, a new one is a quarter of the size.
constexpr double kDefaultWordSpace = 250;

std::optional<FontGlyph> GlyphIn(const FontCoder& font, std::uint32_t character) {
    return font ? font(character) : std::nullopt;
}

// The character in the first font that shows it, with that font's index.
std::optional<std::pair<int, FontGlyph>> FirstShowing(const std::vector<FontCoder>& fonts,
                                                      std::uint32_t character) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (auto glyph = GlyphIn(fonts[i], character)) return std::make_pair(int(i), *glyph);
    return std::nullopt;
}

// Sets characters one after another from `pen`; false when one cannot be shown.
bool SetCharacters(const std::u16string& text, const std::vector<FontCoder>& fonts,
                   double wordSpace, double across, double& pen, PlacedLine& line,
                   bool questionMarks) {
    for (std::uint32_t c : CodePoints(text)) {
        if (c == '\r') continue;
        // A word space the first font cannot show is a gap: another font's space would split
        // the line into pieces in different fonts for nothing.
        if (c == ' ') {
            const std::optional<FontGlyph> space =
                fonts.empty() ? std::nullopt : GlyphIn(fonts[0], c);
            if (space) line.push_back({0, space->code, pen, across, space->advance});
            pen += space ? space->advance : wordSpace;
            continue;
        }
        auto shown = FirstShowing(fonts, c);
        if (!shown && questionMarks) shown = FirstShowing(fonts, '?');
        if (!shown) return false;
        line.push_back({shown->first, shown->second.code, pen, across, shown->second.advance});
        pen += shown->second.advance;
    }
    return true;
}

}  // namespace

std::vector<PlacedLine> LaidOut(const std::u16string& text, const std::vector<FontCoder>& fonts,
                                double wordSpace) {
    std::vector<PlacedLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        const std::u16string part =
            text.substr(start, end == std::u16string::npos ? end : end - start);
        PlacedLine line;
        bool done = false;
        // One font for the whole line where one can show it.
        for (std::size_t i = 0; i < fonts.size() && !done; ++i) {
            double pen = 0;
            line.clear();
            done = SetCharacters(part, {fonts[i]}, wordSpace, 0, pen, line, false);
            for (PlacedGlyph& glyph : line) glyph.font = int(i);
        }
        if (!done) {
            double pen = 0;
            line.clear();
            SetCharacters(part, fonts, wordSpace, 0, pen, line, true);
        }
        lines.push_back(std::move(line));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return lines;
}

LiftedLine::LiftedLine(const std::vector<const LiftedText*>& parts,
                       const std::function<double(int cid)>& advance) {
    if (parts.empty() || parts.front()->glyphs.empty()) return;
    const LiftedText& first = *parts.front();
    const double x0 = first.glyphs.front().x;
    const double y0 = first.glyphs.front().y;
    const double dx = first.direction[0];
    const double dy = first.direction[1];
    const double unit = first.pageSize > 0 ? 1000 / first.pageSize : 0;
    const auto space = [&] {
        Unit gap;
        gap.text = u" ";
        m_units.push_back(gap);
    };
    for (const LiftedText* part : parts) {
        std::size_t at = 0;
        if (part->spaceBefore) {
            space();
            ++at;
        }
        for (const ShownGlyph& glyph : part->glyphs) {
            if (glyph.spaceBefore) {
                space();
                ++at;
            }
            Unit shown;
            shown.glyph = true;
            shown.text = part->text.substr(std::min(at, part->text.size()), glyph.chars);
            at += glyph.chars;
            shown.code = glyph.CodeBytes();
            shown.at = ((glyph.x - x0) * dx + (glyph.y - y0) * dy) * unit;
            shown.across = ((glyph.y - y0) * dx - (glyph.x - x0) * dy) * unit;
            shown.end = shown.at + advance(glyph.cid);
            m_units.push_back(std::move(shown));
        }
    }
    // A word space starts where the glyph before it ends, or at the glyph after it.
    std::vector<double> gaps;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        Unit& unit = m_units[i];
        m_text += unit.text;
        if (unit.glyph) continue;
        std::size_t after = i;
        while (after < m_units.size() && !m_units[after].glyph) ++after;
        if (i > 0)
            unit.at = unit.end = m_units[i - 1].end;
        else if (after < m_units.size())
            unit.at = unit.end = m_units[after].at;
        unit.across = i > 0 ? m_units[i - 1].across : 0;
        if (i > 0 && after < m_units.size()) {
            const double gap = m_units[after].at - m_units[i - 1].end;
            if (gap > 0 && gap < kPieceGap) gaps.push_back(gap);
        }
    }
    if (!gaps.empty()) {
        std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
        m_wordSpace = gaps[gaps.size() / 2];
    } else {
        m_wordSpace = kDefaultWordSpace;
    }
}

std::optional<PlacedLine> LiftedLine::Edited(const std::u16string& text,
                                             const std::vector<FontCoder>& fonts,
                                             bool followersStay) const {
    if (m_units.empty()) return std::nullopt;
    const std::size_t count = m_units.size();
    // Where each unit's text starts in the lifted text.
    std::vector<std::size_t> starts(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) starts[i + 1] = starts[i] + m_units[i].text.size();

    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < m_text.size() && text[prefix] == m_text[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < m_text.size() - prefix &&
           text[text.size() - 1 - suffix] == m_text[m_text.size() - 1 - suffix])
        ++suffix;
    // Whole units only: the first changed unit, and the first unit kept after the change.
    std::size_t first = 0;
    while (first < count && starts[first + 1] <= prefix) ++first;
    std::size_t kept = count;
    while (kept > first && starts[kept - 1] >= m_text.size() - suffix) --kept;
    const std::u16string inserted =
        text.substr(starts[first], text.size() - starts[first] - (m_text.size() - starts[kept]));

    double lineEnd = 0;
    for (const Unit& unit : m_units) lineEnd = std::max(lineEnd, unit.end);
    // Replaced units give their place to the new characters; new characters alone go where the
    // glyph before them ended, or at the start of the word they open.
    const bool replaces = first < kept;
    double start = lineEnd;
    if (replaces || (first < count && (first == 0 || !m_units[first - 1].glyph)))
        start = m_units[first].at;
    else if (first > 0)
        start = m_units[first - 1].end;
    double oldEnd = start;
    if (replaces)
        oldEnd =
            !m_units[kept - 1].glyph && kept < count ? m_units[kept].at : m_units[kept - 1].end;
    const double across = first < count ? m_units[first].across : m_units.back().across;

    PlacedLine line;
    for (std::size_t i = 0; i < first; ++i)
        if (m_units[i].glyph)
            line.push_back({0, m_units[i].code, m_units[i].at, m_units[i].across,
                            m_units[i].end - m_units[i].at});
    double pen = start;
    if (!SetCharacters(inserted, fonts, m_wordSpace, across, pen, line, false)) return std::nullopt;

    // What follows moves with the change up to the next wide gap, which then takes the change
    // as long as a word space is left of it, or up to a leader, which takes the change whole.
    double shift = pen - oldEnd;
    double lastEnd = pen;
    for (std::size_t i = kept; i < count; ++i) {
        const Unit& unit = m_units[i];
        // The rest of the changed word moves with it; the words after it may have to stay.
        if (followersStay && i > 0 && (!m_units[i - 1].glyph || m_units[i - 1].text == u" "))
            shift = 0;
        if (!unit.glyph) continue;
        const bool gapKept = i > kept || (i > 0 && m_units[i - 1].glyph);
        const double gap = i > 0 ? unit.at - m_units[i - 1].end : 0;
        if (gapKept && gap >= kPieceGap)
            shift = shift > 0 ? std::max(0.0, shift - std::max(0.0, gap - m_wordSpace)) : 0;
        const std::size_t leaderEnd = LeaderEnd(i);
        if (shift != 0 && leaderEnd > i) {
            Lead(i, leaderEnd, lastEnd + std::max(gap, 0.0), line);
            i = leaderEnd - 1;
            shift = 0;
            continue;
        }
        line.push_back({0, unit.code, unit.at + shift, unit.across, unit.end - unit.at});
        lastEnd = unit.end + shift;
    }
    return line;
}

// A leader: at least three dots (or dashes of a rule) in a row, one glyph each.
std::size_t LiftedLine::LeaderEnd(std::size_t first) const {
    const Unit& unit = m_units[first];
    if (!unit.glyph || (unit.text != u"." && unit.text != u"\u00b7" && unit.text != u"_"))
        return first;
    std::size_t end = first;
    while (end < m_units.size() && m_units[end].glyph && m_units[end].code == unit.code) ++end;
    return end - first >= 3 ? end : first;
}

// The leader units [first, end) set between text that now ends at `textEnd` and what follows
// them, which stays: dots the text reaches are left out, room the text left gets dots at the
// leader's own spacing.
void LiftedLine::Lead(std::size_t first, std::size_t end, double textEnd, PlacedLine& line) const {
    const Unit& dot = m_units[first];
    const double step = m_units[first + 1].at - dot.at;
    const double width = dot.end - dot.at;
    std::vector<double> added;
    if (step > 0)
        for (double at = dot.at - step; at >= textEnd; at -= step) added.push_back(at);
    for (auto at = added.rbegin(); at != added.rend(); ++at)
        line.push_back({0, dot.code, *at, dot.across, width});
    for (std::size_t i = first; i < end; ++i)
        if (m_units[i].at >= textEnd)
            line.push_back({0, m_units[i].code, m_units[i].at, m_units[i].across, width});
}

}  // namespace Kestrix::PDF::Pdfium
