/*
 * Tests the text layer used for selection and search, without a PDF file: FakeText serves
 * hand-made symbol boxes in place of a page's text. The first part feeds lists of symbols to
 * NormaliseSymbolLines and compares the boxes it leaves. The rest builds HighlightTextPageObject
 * layers and checks hit tests, where a drag starts, highlight ranges, reloading and destruction.
 * Coordinates are those of a PDF page, with y growing upwards, so top is greater than bottom.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "model/HighlightTextPageObject.h"

using namespace Kestrix::PDF;

namespace {

class FakeText : public Pdfium::ITextObject {
public:
    explicit FakeText(std::vector<SymbolDesc> symbols, TransformMatrix matrix = {})
        : m_symbols(std::move(symbols)), m_matrix(matrix) {}
    TransformMatrix GetMatrix() const override { return m_matrix; }
    int GetSymbolCount() const override { return static_cast<int>(m_symbols.size()); }
    // at() throws for a position outside the list, so a layer that reads past GetSymbolCount fails
    // the test instead of reading stray memory.
    SymbolDesc GetSymbol(int index) const override { return m_symbols.at(index); }
    std::u16string GetText(int, int) const override { return {}; }
    std::vector<Pdfium::SearchResultInfo> Find(const std::u16string&, int) const override {
        return {};
    }

private:
    std::vector<SymbolDesc> m_symbols;
    TransformMatrix m_matrix;
};

// A symbol on base line `baseY` with box left..right, bottom..top.
SymbolDesc glyph(int index, std::uint32_t code, double baseY, double left, double right,
                 double bottom, double top) {
    // The descriptor wants left, top, right, bottom, while the parameters come as left, right,
    // bottom, top. The symbol's origin is put at its left edge.
    return SymbolDesc{index, code, left, baseY, left, top, right, bottom};
}

struct Box {
    double left, top, right, bottom;
};

void expectBox(const SymbolDesc& s, const Box& b) {
    EXPECT_DOUBLE_EQ(s.left, b.left);
    EXPECT_DOUBLE_EQ(s.top, b.top);
    EXPECT_DOUBLE_EQ(s.right, b.right);
    EXPECT_DOUBLE_EQ(s.bottom, b.bottom);
}

// expected holds one box for each input symbol, in the same order, written as left, top, right,
// bottom.
struct LineCase {
    const char* name;
    std::vector<SymbolDesc> input;
    std::vector<Box> expected;
};

class LineNormalisation : public ::testing::TestWithParam<LineCase> {};

// Symbols are changed in place and none may be dropped or added. In a horizontal line every box
// gets the line's highest top and lowest bottom, and its right edge moves to the left edge of the
// next symbol.
TEST_P(LineNormalisation, GivesEachLineOneBand) {
    std::vector<SymbolDesc> symbols = GetParam().input;
    NormaliseSymbolLines(symbols);
    ASSERT_EQ(symbols.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        expectBox(symbols[i], GetParam().expected[i]);
    }
}

// In OneLineGapsClosed the tops 110, 112, 105, 108 and bottoms 98, 99, 100, 97 give the band 112
// to 97; 'b' ends at 27 instead of 25, and the last symbol keeps its right edge of 40. After a
// carriage return (13) the line feed (10) keeps its own box, but alone it joins the band. The line
// "1." is 8 wide and 12 high, so it counts as vertical: both symbols span 10 to 18 across and keep
// their own top and bottom.
INSTANTIATE_TEST_SUITE_P(
    Table, LineNormalisation,
    ::testing::Values(
        LineCase{"OneLineGapsClosed",
                 {glyph(0, 'A', 100, 10, 18, 98, 110), glyph(1, 'b', 100, 18, 25, 99, 112),
                  glyph(2, ' ', 100, 27, 30, 100, 105), glyph(3, 'c', 100, 34, 40, 97, 108)},
                 {{10, 112, 18, 97}, {18, 112, 27, 97}, {27, 112, 34, 97}, {34, 112, 40, 97}}},
        LineCase{"CrLfSplitsLinesAndLineFeedKeepsItsBox",
                 {glyph(0, 'A', 100, 10, 18, 98, 110), glyph(1, 'B', 100, 20, 28, 99, 111),
                  glyph(2, 13, 100, 28, 28, 100, 100), glyph(3, 10, 100, 28, 28, 100, 100),
                  glyph(4, 'C', 80, 10, 18, 78, 90), glyph(5, 'D', 80, 20, 28, 79, 91)},
                 {{10, 111, 20, 98},
                  {20, 111, 28, 98},
                  {28, 111, 28, 98},
                  {28, 100, 28, 100},
                  {10, 91, 20, 78},
                  {20, 91, 28, 78}}},
        LineCase{"LineFeedAloneTakesTheBand",
                 {glyph(0, 'A', 100, 10, 30, 98, 110), glyph(1, 10, 100, 30, 30, 100, 100),
                  glyph(2, 'C', 80, 10, 18, 78, 90)},
                 {{10, 110, 30, 98}, {30, 110, 30, 98}, {10, 90, 18, 78}}},
        LineCase{"TallNarrowLineCountsAsVertical",
                 {glyph(0, '1', 100, 10, 15, 100, 112), glyph(1, '.', 100, 16, 18, 100, 102)},
                 {{10, 112, 18, 100}, {10, 102, 18, 100}}},
        LineCase{"SingleSymbolKeepsItsBox", {glyph(0, 'x', 50, 1, 9, 48, 60)}, {{1, 60, 9, 48}}},
        LineCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

std::shared_ptr<const Pdfium::ITextObject> twoOverlappingSymbols() {
    return std::make_shared<FakeText>(std::vector<SymbolDesc>{
        glyph(0, 'A', 100, 10, 20, 100, 110), glyph(1, 'B', 100, 15, 30, 100, 110)});
}

TEST(HighlightLayer, HitTestIsStrictAndFirstMatchWins) {
    HighlightTextPageObject layer(twoOverlappingSymbols(), PageObject::New,
                                  PageObject::SelectionLayer);
    ASSERT_EQ(layer.GetSymbolsCount(), 2u);
    // x = 17 lies in both boxes, 10 to 20 and 15 to 30, so the earlier symbol is returned; x = 25
    // lies only in the second.
    EXPECT_TRUE(layer.HasSymbol(17, 105));
    EXPECT_EQ(layer.GetSymbol(17, 105).index, 0);
    EXPECT_EQ(layer.GetSymbol(25, 105).index, 1);
    EXPECT_FALSE(layer.HasSymbol(10, 105));   // left edge
    EXPECT_FALSE(layer.HasSymbol(17, 110));   // top edge
    EXPECT_FALSE(layer.HasSymbol(100, 100));  // outside
}

TEST(HighlightLayer, TakesTheTextObjectsMatrixAndType) {
    const TransformMatrix matrix{2, 0, 0, 3, 5, 7};
    HighlightTextPageObject layer(std::make_shared<FakeText>(std::vector<SymbolDesc>{}, matrix),
                                  PageObject::New, PageObject::SearchLayer);
    EXPECT_EQ(layer.GetTransform(), QMatrix(2, 0, 0, 3, 5, 7));
    EXPECT_EQ(layer.GetObjectType(), PageObject::SearchLayer);
    EXPECT_FALSE(layer.HasAnyChanges());
    // The layer has nothing of its own to store, so saving succeeds even with a null page.
    EXPECT_TRUE(layer.SaveToPage(nullptr, 0));
    EXPECT_EQ(layer.GetSymbolsCount(), 0u);
    EXPECT_FALSE(layer.HasSymbol(0));
}

TEST(HighlightLayer, SymbolPositionsAreClampedIntoTheList) {
    HighlightTextPageObject layer(twoOverlappingSymbols(), PageObject::New,
                                  PageObject::SelectionLayer);
    // With two symbols, 7 is brought down to position 1 and -3 up to 0. An empty list has no
    // position to clamp to and yields a symbol with character code 0.
    EXPECT_EQ(layer.GetSymbol(7).index, 1);
    EXPECT_EQ(layer.GetSymbol(-3).index, 0);
    HighlightTextPageObject empty(PageObject::New, PageObject::SelectionLayer);
    EXPECT_EQ(empty.GetSymbol(5).charCode, 0u);
}

// Two lines of two symbols each: "AB" on base line 100, "CD" on base line 80.
std::shared_ptr<const Pdfium::ITextObject> twoLines() {
    return std::make_shared<FakeText>(std::vector<SymbolDesc>{
        glyph(0, 'A', 100, 10, 18, 98, 110), glyph(1, 'B', 100, 20, 28, 99, 111),
        glyph(2, 'C', 80, 10, 18, 78, 90), glyph(3, 'D', 80, 20, 28, 79, 91)});
}

// A press counts on a symbol or to the left of a line, where it takes the line's first symbol;
// elsewhere it gives no position. A drag that enters the text gets a position anywhere: the symbol
// under it, else the last one before the point in reading order, or the first symbol if none comes
// before. So x = -50 beside the second line gives 2 for a press but 1 for a drag. Without symbols
// both give nothing.
TEST(HighlightLayer, WhereAPressAndAnEnteringDragStart) {
    HighlightTextPageObject layer(twoLines(), PageObject::New, PageObject::SelectionLayer);
    const std::optional<int> none;
    // A point left of a line comes, in reading order, after the line before it.
    struct Case {
        const char* name;
        double x, y;
        std::optional<int> press, entry;
    } cases[] = {
        {"on a symbol", 24, 85, 3, 3},
        {"left of the first line", 5, 105, 0, 0},
        {"far left of the second line", -50, 85, 2, 1},
        {"right of the first line", 40, 105, none, 1},
        {"between the lines", 15, 95, none, 1},
        {"above the text", 15, 130, none, 0},
        {"below the text", 15, 50, none, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer.PressPosition(c.x, c.y), c.press) << c.name;
        EXPECT_EQ(layer.EntryPosition(c.x, c.y), c.entry) << c.name;
    }
    HighlightTextPageObject empty(PageObject::New, PageObject::SelectionLayer);
    EXPECT_EQ(empty.PressPosition(15, 105), none);
    EXPECT_EQ(empty.EntryPosition(15, 105), none);
}

TEST(HighlightLayer, RangesAndSearchResult) {
    HighlightTextPageObject layer(PageObject::New, PageObject::SearchLayer);
    QSignalSpy changed(&layer, &HighlightTextPageObject::highlightChanged);
    // Ranges are kept as given: the ends are not put in order, and they are not checked against
    // the symbols, of which this layer has none.
    layer.AddHighlight(7, 3);
    layer.AddHighlight(5, -1);
    layer.SetCurrentSearchResult(1);
    EXPECT_EQ(layer.GetHighlightsCount(), 2);
    EXPECT_EQ(layer.GetHighlightAtIndex(0), std::make_optional(std::make_pair(7, 3)));
    EXPECT_FALSE(layer.GetHighlightAtIndex(-1));
    EXPECT_FALSE(layer.GetHighlightAtIndex(2));
    layer.ChangeHighlightAtIndex(2, 0, 0);  // outside: ignored, no signal
    layer.ChangeHighlightAtIndex(1, 5, 6);
    EXPECT_EQ(layer.GetHighlightAtIndex(1), std::make_optional(std::make_pair(5, 6)));
    // Two added ranges, the search result and one valid change make four signals.
    EXPECT_EQ(changed.count(), 4);

    layer.SetTextProvider(twoOverlappingSymbols());  // a reload clears the ranges and the hit
    EXPECT_FALSE(layer.HasHighlight());
    EXPECT_EQ(layer.GetCurrentSearchResult(), -1);
    EXPECT_EQ(layer.GetSymbolsCount(), 2u);
}

TEST(HighlightLayer, FilteredLoadKeepsAcceptedSymbolsAndRefusesAnEmptyFilter) {
    HighlightTextPageObject layer(PageObject::New, PageObject::SelectionLayer);
    layer.SetTextProvider(twoOverlappingSymbols(),
                          [](const SymbolDesc& s) { return s.charCode == 'B'; });
    ASSERT_EQ(layer.GetSymbolsCount(), 1u);
    // Position 0 now refers to the filtered list, while index still holds the symbol's place in
    // the text object.
    EXPECT_EQ(layer.GetSymbol(0).index, 1);

    layer.AddHighlight(0, 0);
    // The layer is emptied before the missing filter is refused, so after the exception the former
    // symbols and ranges are gone.
    EXPECT_THROW(layer.SetTextProvider(twoOverlappingSymbols(), {}), std::runtime_error);
    EXPECT_EQ(layer.GetSymbolsCount(), 0u);
    EXPECT_FALSE(layer.HasHighlight());
}

TEST(HighlightLayer, DestroyingALayerWithRangesClearsThemVisibly) {
    auto layer =
        std::make_unique<HighlightTextPageObject>(PageObject::New, PageObject::SelectionLayer);
    layer->AddHighlight(0, 1);
    int notified = 0;
    // Connected after AddHighlight, so the signal for adding the range is not counted and the one
    // expected comes from the destructor. notified is declared outside the layer and is still
    // alive when that signal arrives.
    QObject::connect(layer.get(), &HighlightTextPageObject::highlightChanged, [&] { ++notified; });
    layer.reset();
    EXPECT_EQ(notified, 1);
}

}  // namespace
