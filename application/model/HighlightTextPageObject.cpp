/*
 * Holds the text symbols of a page with index ranges over them, and finds the symbol that a point
 * or a number refers to. Loading copies the symbols from the engine, filters them and evens out
 * each line, which the lookups by point build on. Ranges are positions in the symbol list, so
 * loading new symbols clears them first, and cutting the list down renumbers them. Adding,
 * changing or resetting highlights emits highlightChanged.
 */
#include "model/HighlightTextPageObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/EngineRecords.h"

namespace Kestrix::PDF {
namespace {

bool isLineBreak(const SymbolDesc& symbol) {
    return symbol.charCode == 10 || symbol.charCode == 13;
}

// All comparisons are strict, so a box without width or height contains no point.
bool contains(const SymbolDesc& s, double x, double y) {
    return s.left < x && x < s.right && s.bottom < y && y < s.top;
}

bool inBand(const SymbolDesc& s, double y) {
    return s.bottom < y && y < s.top;
}

// Page space runs upwards: symbols above the point, and those left of it on its line, are read
// before it.
bool readBefore(const SymbolDesc& s, double x, double y) {
    // For y = 100, a symbol with its bottom at 100 or higher lies above the point; one reaching
    // from 95 to 105 counts only if it ends at or left of x.
    return s.bottom >= y || (inBand(s, y) && s.right <= x);
}

// Both `first` and `last` belong to the line, and `first` must be a valid position.
void normaliseLine(std::vector<SymbolDesc>& s, std::size_t first, std::size_t last) {
    double left = s[first].left, top = s[first].top;
    double right = s[first].right, bottom = s[first].bottom;
    for (std::size_t k = first + 1; k <= last; ++k) {
        left = std::min(left, s[k].left);
        top = std::max(top, s[k].top);
        right = std::max(right, s[k].right);
        bottom = std::min(bottom, s[k].bottom);
    }
    if (std::abs(top - bottom) <= std::abs(right - left)) {
        for (std::size_t k = first; k <= last; ++k) {
            s[k].top = top;
            s[k].bottom = bottom;
        }
        // Close the gaps so a point between two words still lands on a symbol.
        for (std::size_t k = first; k < last; ++k) {
            // A symbol from 10 to 14 followed by one starting at 17 becomes 10 to 17. Overlapping
            // symbols stay as they are, and none is stretched towards a line break's box.
            if (!isLineBreak(s[k + 1]) && s[k].right <= s[k + 1].left) s[k].right = s[k + 1].left;
        }
    } else {
        for (std::size_t k = first; k <= last; ++k) {
            s[k].left = left;
            s[k].right = right;
        }
    }
}

}  // namespace

void NormaliseSymbolLines(std::vector<SymbolDesc>& s) {
    const std::size_t n = s.size();
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < n) {
        // The end of the list is tested first, since the last test reads s[i + 1]. The tolerance
        // is so small that practically every shift of the base line starts a new line.
        const bool endsLine =
            i + 1 == n || isLineBreak(s[i]) ||
            std::abs(s[i].originY - s[i + 1].originY) > std::numeric_limits<double>::epsilon();
        if (!endsLine) {
            ++i;
            continue;
        }
        // The line feed of a CR LF pair belongs to no line and keeps its box.
        const bool crlf = s[i].charCode == 13 && i + 1 < n && s[i + 1].charCode == 10;
        normaliseLine(s, lineStart, i);
        // For "ab", CR, LF, "c" the first line is symbols 0 to 2 and the next starts at 4.
        i += crlf ? 2 : 1;
        lineStart = i;
    }
}

HighlightTextPageObject::HighlightTextPageObject(State state, Type type)
    : PageObject(QMatrix(), state), m_type(type) {}

HighlightTextPageObject::HighlightTextPageObject(
    const std::shared_ptr<const Pdfium::ITextObject>& text, State state, Type type)
    : PageObject(text ? ToQMatrix(text->GetMatrix()) : QMatrix(), state), m_type(type) {
    SetTextProvider(text);
}

HighlightTextPageObject::~HighlightTextPageObject() {
    // Tells listeners that the ranges are gone while this object's members still exist.
    if (!m_ranges.empty()) ResetSelection();
}

void HighlightTextPageObject::SetTextProvider(
    const std::shared_ptr<const Pdfium::ITextObject>& text) {
    // The signal goes out here, before the new symbols are in place; loading them sends no other.
    ResetSelection();
    m_symbols.clear();
    loadSymbols(text.get(), nullptr);
}

void HighlightTextPageObject::SetTextProvider(
    const std::shared_ptr<const Pdfium::ITextObject>& text, const SymbolFilter& filter) {
    ResetSelection();
    m_symbols.clear();
    if (!filter)
        throw std::runtime_error(std::string(__PRETTY_FUNCTION__) +
                                 ": Invalid symbol filter provided.");
    loadSymbols(text.get(), filter);
}

void HighlightTextPageObject::loadSymbols(const Pdfium::ITextObject* text,
                                          const SymbolFilter& filter) {
    if (!text) return;
    const int count = text->GetSymbolCount();
    // A negative count would turn into a huge size here, so it is raised to 0.
    m_symbols.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        SymbolDesc symbol = text->GetSymbol(i);
        // Filtering comes before the lines are formed, so a rejected symbol has no part in a
        // line's extent.
        if (!filter || filter(symbol)) m_symbols.push_back(symbol);
    }
    NormaliseSymbolLines(m_symbols);
}

void HighlightTextPageObject::ResetSelection() {
    m_ranges.clear();
    m_currentSearchResult = -1;
    emit highlightChanged();
}

void HighlightTextPageObject::KeepOnlyHighlightedSymbols() {
    // Without symbols `last` would be -1, and std::clamp needs an upper bound not below the lower
    // one.
    if (m_symbols.empty()) return;
    const int last = static_cast<int>(m_symbols.size()) - 1;
    std::vector<SymbolDesc> kept;
    for (Range& range : m_ranges) {
        // A range with an unset end keeps its place in the list, so highlight indexes and the
        // current search result still fit.
        if (range.first == -1 || range.second == -1) continue;
        // Clamped into the list as drawing clamps them.
        const int first = std::clamp(std::min(range.first, range.second), 0, last);
        const int end = std::clamp(std::max(range.first, range.second), 0, last) + 1;
        const auto start = static_cast<std::int32_t>(kept.size());
        kept.insert(kept.end(), m_symbols.begin() + first, m_symbols.begin() + end);
        // Given 20 symbols, ranges (5, 7) and (12, 10) become (0, 2) and (3, 5): reversed ends
        // come out ascending. Symbols covered by two ranges are copied for each.
        range = {start, static_cast<std::int32_t>(kept.size()) - 1};
    }
    kept.shrink_to_fit();
    m_symbols = std::move(kept);
}

void HighlightTextPageObject::Clear() {
    ResetSelection();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<SymbolDesc>().swap(m_symbols);
}

bool HighlightTextPageObject::HasSymbol(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_symbols.size();
}

SymbolDesc HighlightTextPageObject::GetSymbol(int index) const {
    if (m_symbols.empty()) return SymbolDesc{};
    const int last = static_cast<int>(m_symbols.size()) - 1;
    return m_symbols[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The pointer leads into m_symbols and holds only until that list changes; callers subtract the
// list's start to get a position.
const SymbolDesc* HighlightTextPageObject::findSymbolAt(double x, double y) const {
    const auto found = std::find_if(m_symbols.begin(), m_symbols.end(),
                                    [x, y](const SymbolDesc& s) { return contains(s, x, y); });
    return found == m_symbols.end() ? nullptr : &*found;
}

bool HighlightTextPageObject::HasSymbol(double x, double y) const {
    return findSymbolAt(x, y) != nullptr;
}

SymbolDesc HighlightTextPageObject::GetSymbol(double x, double y) const {
    const SymbolDesc* symbol = findSymbolAt(x, y);
    return symbol ? *symbol : SymbolDesc{};
}

std::optional<int> HighlightTextPageObject::PressPosition(double x, double y) const {
    if (const SymbolDesc* symbol = findSymbolAt(x, y))
        return static_cast<int>(symbol - m_symbols.data());
    // Lines close the gaps between their symbols, so the nearest symbol right of the point on its
    // band starts a line.
    std::optional<int> found;
    // With columns starting at 50 and 300 on one band, a press at x = 20 gives the symbol at 50
    // and one at x = 200 the symbol at 300. Equal left edges keep the earlier symbol.
    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        const SymbolDesc& s = m_symbols[i];
        if (inBand(s, y) && s.left >= x &&
            (!found || s.left < m_symbols[static_cast<std::size_t>(*found)].left))
            found = static_cast<int>(i);
    }
    return found;
}

std::optional<int> HighlightTextPageObject::EntryPosition(double x, double y) const {
    if (m_symbols.empty()) return std::nullopt;
    if (const SymbolDesc* symbol = findSymbolAt(x, y))
        return static_cast<int>(symbol - m_symbols.data());
    // Position 0 stands when no symbol is read before the point. The loop runs to the end because
    // the last match in list order counts.
    int last = 0;
    for (std::size_t i = 0; i < m_symbols.size(); ++i)
        if (readBefore(m_symbols[i], x, y)) last = static_cast<int>(i);
    return last;
}

void HighlightTextPageObject::AddHighlight(int start, int end) {
    // The ends are stored as given, reversed or outside the list; readers put them right.
    m_ranges.emplace_back(start, end);
    emit highlightChanged();
}

std::optional<HighlightTextPageObject::Range> HighlightTextPageObject::GetHighlightAtIndex(
    int i) const {
    if (i < 0 || i >= GetHighlightsCount()) return std::nullopt;
    return m_ranges[static_cast<std::size_t>(i)];
}

void HighlightTextPageObject::ChangeHighlightAtIndex(int i, int start, int end) {
    // An unknown index is ignored, and no signal is sent.
    if (i < 0 || i >= GetHighlightsCount()) return;
    m_ranges[static_cast<std::size_t>(i)] = {start, end};
    emit highlightChanged();
}

void HighlightTextPageObject::SetCurrentSearchResult(int i) {
    // Stored without a check against the ranges; -1 means no current result.
    m_currentSearchResult = i;
    emit highlightChanged();
}

void HighlightTextPageObject::ResetCurrentSearchResult() {
    m_currentSearchResult = -1;
    emit highlightChanged();
}

}  // namespace Kestrix::PDF
