/*
 * Checks the text snapshot of a page: symbols with positions, text of index ranges, search, and
 * the limits of the visible page. Most tests take their text object from TextOf, which writes a
 * two-line page, opens it and keeps the document in the fixture; the rest build their own page.
 * The line break between the two lines takes up two symbols, and the expected indexes build on
 * that.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class TextTest : public EngineTest {
protected:
    std::shared_ptr<ITextObject> TextOf(int rotate) {
        PageSpec spec{"0 0 612 792", "", rotate};
        spec.content = "BT /F1 20 Tf 72 700 Td (Hello World) Tj 0 -50 Td (Second line) Tj ET";
        // The rotation is part of the file name, and a later test reads text0.pdf by that name.
        // Assigning here destroys the document of an earlier call.
        m_document = std::make_unique<PdfDocument>(
            ioPath(WritePdf("text" + std::to_string(rotate) + ".pdf", {spec})), "");
        return m_document->GetPage(0)->GetTextObject();
    }

    // Cuts each code unit down to a char, which is right for the ASCII texts used here but not for
    // others.
    static std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }

    std::unique_ptr<PdfDocument> m_document;
};

TEST_F(TextTest, SymbolsCarryPageSpacePositionsOnEveryRotation) {
    for (int rotate : {0, 90, 180, 270}) {
        auto text = TextOf(rotate);
        // "Hello World" takes indexes 0 to 10, the carriage return and line feed 11 and 12, and
        // "Second line" 13 to 23.
        ASSERT_EQ(text->GetSymbolCount(), 11 + 2 + 11) << rotate;
        for (int i = 0; i < text->GetSymbolCount(); ++i) EXPECT_EQ(text->GetSymbol(i).index, i);

        const SymbolDesc h = text->GetSymbol(0);
        EXPECT_EQ(h.charCode, std::uint32_t('H'));
        // The expected values are the same for the four rotations: positions are in the page's own
        // unrotated space, where the text was placed at (72, 700).
        EXPECT_NEAR(h.originX, 72, 0.01) << rotate;
        EXPECT_NEAR(h.originY, 700, 0.01) << rotate;
        EXPECT_NEAR(h.left, 72, 0.5) << rotate;
        EXPECT_GT(h.top, 700) << rotate;
        EXPECT_LT(h.bottom, 700) << rotate;
        EXPECT_GT(h.right, h.left) << rotate;

        EXPECT_EQ(text->GetSymbol(11).charCode, 13u);
        EXPECT_EQ(text->GetSymbol(12).charCode, 10u);
        EXPECT_EQ(text->GetSymbol(11).originY, h.originY) << "a line break ends its line";
        const SymbolDesc s = text->GetSymbol(13);
        EXPECT_EQ(s.charCode, std::uint32_t('S'));
        // 700 less the 50 units that the second Td moves down.
        EXPECT_NEAR(s.originY, 650, 0.01) << rotate;
        for (int i = 14; i < 24; ++i) EXPECT_EQ(text->GetSymbol(i).originY, s.originY);
    }
}

TEST_F(TextTest, TextOfRangesMatchesMutool) {
    auto text = TextOf(0);
    // The second argument is the last index, included, and not a length: 0 to 4 gives five
    // letters. The ends may come in reverse order (10, 6), and a range that reaches too far is cut
    // to 0 to 23.
    EXPECT_EQ(Narrow(text->GetText(0, 4)), "Hello");
    EXPECT_EQ(Narrow(text->GetText(10, 6)), "World");
    EXPECT_EQ(Narrow(text->GetText(-5, 100)), "Hello World\r\nSecond line");
    EXPECT_EQ(Narrow(text->GetText(30, 40)), "");
    // mutool puts blank lines between blocks and ends the page with a form feed.
    std::string reference;
    for (char c :
         RunTool("mutool", {"draw", "-q", "-F", "txt", "-o", "-", Path("text0.pdf")}).output)
        if (c != '\f' && !(c == '\n' && (reference.empty() || reference.back() == '\n')))
            reference += c;
    EXPECT_EQ(reference, "Hello World\nSecond line\n");
    // Unlike a range, a single index outside 0 to 23 is an error.
    EXPECT_THROW(text->GetSymbol(24), Kestrix::Exception);
    EXPECT_THROW(text->GetSymbol(-1), Kestrix::Exception);
}

TEST_F(TextTest, FindIsCaseInsensitiveAndDoesNotOverlap) {
    auto text = TextOf(0);
    struct Case {
        std::u16string needle;
        std::vector<std::pair<int, int>> hits;
    };
    // Hits are pairs of first index and length. "World\r\nSecond" starts at 6 and has 5 + 2 + 6 =
    // 13 symbols, so a match may run across a line break.
    const Case cases[] = {
        {u"o", {{4, 1}, {7, 1}, {16, 1}}},
        {u"LINE", {{20, 4}}},
        {u"hello world", {{0, 11}}},
        {u"l", {{2, 1}, {3, 1}, {9, 1}, {20, 1}}},
        {u"World\r\nSecond", {{6, 13}}},
        {u"missing", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> hits;
        for (const SearchResultInfo& hit : text->Find(c.needle, 0))
            hits.emplace_back(hit.firstChar, hit.count);
        EXPECT_EQ(hits, c.hits) << Narrow(c.needle);
    }

    PageSpec repeated;
    repeated.content = "BT /F1 12 Tf 10 10 Td (aaaaa) Tj ET";
    PdfDocument document{ioPath(WritePdf("aaaaa.pdf", {repeated})), ""};
    // Five letters hold two separate pairs, at 0 and 2, with one letter left over; overlapping
    // matches would make four.
    EXPECT_EQ(document.GetPage(0)->GetTextObject()->Find(u"aa", 0).size(), 2u);
}

// Only what lies in the visible box (crop box within media box) is the page's text: text
// left outside it, as imposition and cropped scans do, is neither found nor selected.
TEST_F(TextTest, TextOutsideTheVisibleBoxIsNoPartOfThePage) {
    // The visible box is the overlap of both boxes, x from 100 to 500 and y from 100 to 792. The
    // text at y = 850 is within the crop box but above the media box, so it drops out. Two of the
    // five "file" remain.
    PageSpec spec{"0 0 612 792", "100 100 500 900"};
    spec.content =
        "BT /F1 12 Tf 150 400 Td (file inside) Tj ET "
        "BT /F1 12 Tf 470 300 Td (file across) Tj ET "
        "BT /F1 12 Tf 10 400 Td (file left of the crop box) Tj ET "
        "BT /F1 12 Tf 150 850 Td (file above the media box) Tj ET "
        "BT /F1 12 Tf 700 400 Td (file beyond both) Tj ET";
    PdfDocument document{ioPath(WritePdf("cropped.pdf", {spec})), ""};
    auto text = document.GetPage(0)->GetTextObject();
    EXPECT_EQ(text->Find(u"file", 0).size(), 2u);
    const std::string all = Narrow(text->GetText(0, text->GetSymbolCount() - 1));
    EXPECT_NE(all.find("file inside"), std::string::npos) << all;
    EXPECT_EQ(all.find("left"), std::string::npos) << all;
    EXPECT_EQ(all.find("above"), std::string::npos) << all;
}

TEST_F(TextTest, SnapshotOutlivesItsDocument) {
    auto text = TextOf(0);
    // The text object has to answer from its own data once the document is gone.
    m_document.reset();
    EXPECT_EQ(Narrow(text->GetText(0, 4)), "Hello");
}

TEST_F(TextTest, PageWithoutTextHasNoSymbols) {
    PdfDocument document{ioPath(WritePdf("blank.pdf", {PageSpec{}})), ""};
    auto text = document.GetPage(0)->GetTextObject();
    EXPECT_EQ(text->GetSymbolCount(), 0);
    EXPECT_TRUE(text->Find(u"a", 0).empty());
    // With no symbols, a range gives an empty text and does not throw.
    EXPECT_EQ(text->GetText(0, 10), u"");
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
