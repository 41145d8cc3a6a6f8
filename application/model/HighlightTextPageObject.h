#pragma once

#include <docengine/ITextObject.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/PageObject.h"

namespace Kestrix::PDF {

// The text of a page, normalised into line boxes, with highlighted symbol ranges over it: the
// search layer (current hit included) or the selection layer. Never written into the document.
// Used on the GUI thread only.
class HighlightTextPageObject : public PageObject {
    Q_OBJECT
public:
    using SymbolFilter = std::function<bool(const SymbolDesc&)>;
    using Range = std::pair<std::int32_t, std::int32_t>;

    HighlightTextPageObject(State state, Type type);
    HighlightTextPageObject(const std::shared_ptr<const Pdfium::ITextObject>& text, State state,
                            Type type);
    ~HighlightTextPageObject() override;

    Type GetObjectType() const override { return m_type; }
    bool HasAnyChanges() const override { return false; }
    bool SaveToPage(const std::shared_ptr<Pdfium::IDocument>&, unsigned) override { return true; }

    // Reloads the symbols; clears the ranges and the current search result.
    void SetTextProvider(const std::shared_ptr<const Pdfium::ITextObject>& text);
    // As above, keeping only the symbols the filter accepts; an empty filter throws
    // std::runtime_error and leaves the layer empty.
    void SetTextProvider(const std::shared_ptr<const Pdfium::ITextObject>& text,
                         const SymbolFilter& filter);

    void ResetSelection();
    // Keeps only the symbols the ranges cover, the ranges renumbered onto them: all a search
    // layer needs to show its hits, where the whole text of a page would be held for nothing.
    void KeepOnlyHighlightedSymbols();
    // Forgets the symbols with the ranges.
    void Clear();

    std::size_t GetSymbolsCount() const { return m_symbols.size(); }
    bool HasSymbol(int index) const;
    // Ranges may come from another numbering than this list, so the position is clamped into it;
    // an empty layer gives an all-zero symbol.
    SymbolDesc GetSymbol(int index) const;
    // Strictly inside a symbol's box; on an edge is on no symbol.
    bool HasSymbol(double x, double y) const;
    // The first symbol in list order containing the point; an all-zero symbol when none does.
    SymbolDesc GetSymbol(double x, double y) const;
    // Where a press at the point starts a selection: the symbol under it or, from the white space
    // left of a line, that line's first symbol; none elsewhere.
    std::optional<int> PressPosition(double x, double y) const;
    // Where a drag that enters the page at the point starts: the symbol under it, else the last
    // symbol that reading order puts before the point, else the first symbol; none without text.
    std::optional<int> EntryPosition(double x, double y) const;

    void AddHighlight(int start, int end);
    std::optional<Range> GetHighlightAtIndex(int i) const;
    void ChangeHighlightAtIndex(int i, int start, int end);
    int GetHighlightsCount() const { return static_cast<int>(m_ranges.size()); }
    bool HasHighlight() const { return !m_ranges.empty(); }

    void SetCurrentSearchResult(int i);
    int GetCurrentSearchResult() const { return m_currentSearchResult; }
    void ResetCurrentSearchResult();

signals:
    void highlightChanged();

private:
    void loadSymbols(const Pdfium::ITextObject* text, const SymbolFilter& filter);
    const SymbolDesc* findSymbolAt(double x, double y) const;

    std::vector<SymbolDesc> m_symbols;
    std::vector<Range> m_ranges;
    std::int32_t m_currentSearchResult = -1;
    Type m_type;
};

// Joins symbols into lines and gives each line one band: the line's symbols share its top and
// bottom and their gaps are closed (a horizontal line), or share its left and right (a vertical
// one). A line ends at the last symbol, at a line break (10 or 13) or where the base line moves.
void NormaliseSymbolLines(std::vector<SymbolDesc>& symbols);

}  // namespace Kestrix::PDF
