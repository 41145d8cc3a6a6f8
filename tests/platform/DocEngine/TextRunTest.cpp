/*
 * Checks that text runs can be found, hidden and written back without disturbing the rest of the
 * page. Pages are opened through the fixture, changed through click points, saved, and read back
 * with mutool as a list of glyphs with font, size, colour and position. Two helpers carry most of
 * the tests: one hides a run at a time and undoes it, the other writes the runs back unchanged and
 * compares pixels and glyphs. Missing, called in both directions, tells what left the page and
 * what appeared or moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "RunEditing.h"
#include "PdfFixtures.h"
#include "docengine/IRedoableObject.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// A page written the way typesetters write them: one BT block of many lines placed with
// relative operators, TJ kerning without space characters, ' and ", nested q/Q, marked content,
// colour changes and a scaled second block.
const char kProducerPage[] =
    "q 0 0 1 rg\n"
    "BT /F1 12 Tf 14 TL 72 700 Td\n"
    "[(W)80(ord)-333(one)] TJ\n"
    "0 -14 Td (Second line) Tj\n"
    "T* (Third) Tj ( line) Tj\n"
    "(Fourth via quote) '\n"
    "2 1 (Fifth via dquote) \"\n"
    "/Span << /MCID 0 >> BDC 0 -14 TD 1 0 0 rg [(Sixth)-250(red)] TJ EMC\n"
    "q 0 0.5 0 rg (Seventh) ' Q\n"
    "(Eighth) '\n"
    "T* (Ninth ) Tj /F1 9 Tf (small) Tj /F1 12 Tf 0 1 0 rg [( and)-250(green)] TJ\n"
    "ET Q\n"
    "q 2 0 0 2 0 0 cm BT /F1 10 Tf 36 150 Td [(Scaled)-300(block)] TJ 0 -12 Td (after) Tj ET Q\n"
    "BT /F1 11 Tf 0 1 -1 0 500 100 Tm 120 Tz 2 Tc (Turned and wide) Tj ET\n";

// A page pdfTeX set in seven subset Type 1 fonts, with ligatures and kerned TJ arrays, and two
// lines rewritten to ' and ".
const char kTypesetPage[] = FOLVEX_TYPESET_PAGE;

// One character as mutool reports it. Font and size come from the enclosing font element, the
// other fields from the character's own element.
struct Glyph {
    std::string c;
    std::string font;
    double size = 0;
    double x = 0;
    double y = 0;
    std::string color;
};

// An attribute of mutool's XML, its character references resolved.
std::string Attribute(const std::string& line, const std::string& name) {
    // The leading space keeps a short name from matching the end of a longer one: "x" must not be
    // found inside an attribute such as max="...".
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    // The value ends at the next quote, which is reliable because a quote inside it is written as
    // a character reference.
    const QString raw = QString::fromStdString(line.substr(start, line.find('"', start) - start));
    QString value;
    for (int i = 0; i < raw.size(); ++i) {
        // Without a later ";" an ampersand is no reference and is copied as it stands. For
        // "&#x2019;" the entity is "#x2019", its digits are read as hexadecimal, and the single
        // character U+2019 is added.
        const int end = raw.indexOf(';', i);
        if (raw[i] != '&' || end < 0) {
            value += raw[i];
            continue;
        }
        const QString entity = raw.mid(i + 1, end - i - 1);
        const std::map<QString, QString> named = {
            {"quot", "\""}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"apos", "'"}};
        if (entity.startsWith("#x"))
            value += QString::fromUcs4(
                std::vector<char32_t>{char32_t(entity.mid(2).toUInt(nullptr, 16))}.data(), 1);
        else if (named.count(entity))
            value += named.at(entity);
        // Moves to the semicolon; the loop's own increment then steps past it.
        i = end;
    }
    return value.toStdString();
}

// Every glyph of a page as mutool reads it; word spaces, which mutool makes up from gaps, are
// left out.
std::vector<Glyph> GlyphsWithMutool(const std::string& pdf, int page) {
    // mutool counts pages from 1, while the engine counts from 0, so callers pass their index plus
    // one.
    const std::string xml =
        RunTool("mutool", {"draw", "-q", "-F", "stext", "-o", "-", pdf, std::to_string(page)})
            .output;
    std::vector<Glyph> glyphs;
    // These two carry over from line to line: a font element sets them for the characters that
    // follow, until the next font element.
    std::string font;
    double size = 0;
    std::size_t start = 0;
    for (std::size_t end = xml.find('\n'); end != std::string::npos;
         start = end + 1, end = xml.find('\n', start)) {
        const std::string line = xml.substr(start, end - start);
        if (line.rfind("<font ", 0) == 0) {
            font = Attribute(line, "name");
            size = std::atof(Attribute(line, "size").c_str());
        } else if (line.rfind("<char ", 0) == 0) {
            Glyph glyph{Attribute(line, "c"),
                        font,
                        size,
                        std::atof(Attribute(line, "x").c_str()),
                        std::atof(Attribute(line, "y").c_str()),
                        Attribute(line, "color")};
            // This drops real spaces as well as made-up ones, which is why expected texts go
            // through WithoutSpaces before they are compared.
            if (glyph.c != " ") glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

// Text, font name and colour must match exactly. Size and position get a small tolerance for
// rounding, so a shift of 0.01 passes and one of 0.02 or more along either axis counts as a
// different glyph.
bool SameGlyph(const Glyph& a, const Glyph& b) {
    return a.c == b.c && a.font == b.font && std::fabs(a.size - b.size) < 0.01 &&
           a.color == b.color && std::fabs(a.x - b.x) < 0.02 && std::fabs(a.y - b.y) < 0.02;
}

// Glyphs of `from` that `in` does not hold, each glyph of `in` used once.
std::vector<Glyph> Missing(const std::vector<Glyph>& from, std::vector<Glyph> in) {
    // `in` is a copy because matches are erased from it. That makes duplicates count: if a letter
    // is drawn twice at one spot and `in` holds it once, the second is reported. A moved glyph is
    // missing in both directions, at its old place and at its new one.
    std::vector<Glyph> missing;
    for (const Glyph& glyph : from) {
        auto found = std::find_if(in.begin(), in.end(),
                                  [&](const Glyph& other) { return SameGlyph(glyph, other); });
        if (found == in.end())
            missing.push_back(glyph);
        else
            in.erase(found);
    }
    return missing;
}

std::string Letters(const std::vector<Glyph>& glyphs) {
    std::string text;
    for (const Glyph& glyph : glyphs) text += glyph.c;
    return text;
}

std::string WithoutSpaces(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u' '), text.end());
    return QString::fromStdU16String(text).toStdString();
}

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// Opens files and holds the two checks that the tests run on well-formed and broken pages. Both
// write original.pdf first and compare with that file, not with the source, so what a plain save
// changes is not blamed on the edit.
class TextRunTest : public EngineTest {
protected:
    std::unique_ptr<PdfDocument> Open(const std::string& path) {
        return std::make_unique<PdfDocument>(ioPath(path), "");
    }

    std::string ProducerFile() {
        PageSpec spec;
        spec.content = kProducerPage;
        return WritePdf("producer.pdf", {spec});
    }

    // The run a click at the point lifts, its parts' texts joined as the page model joins them.
    std::u16string RunAt(IPage& page, double x, double y) {
        // Stays empty when no run is offered at the point, which the tests use to check that text
        // cannot be lifted.
        std::u16string text;
        for (int index : page.GetObjectIndexesAt(x, y, IPageObject::Text)) {
            auto object = page.GetObject(index);
            text += dynamic_cast<IStyledTextObject&>(*object).GetText(page);
        }
        return text;
    }

    void ExpectUnchangedWriteBackKeepsTheRendering(PdfDocument& document, int pageIndex,
                                                   std::size_t limit) {
        const std::string original = Path("original.pdf");
        document.Save(ioPath(original), 0);
        auto page = document.GetPage(std::uint32_t(pageIndex));
        // The points are collected once, before the first edit. They remain usable because a run
        // written back unchanged stands where it stood, whereas object indexes may shift.
        const auto starts = RunStarts(*page);
        for (std::size_t i = 0; i < starts.size() && i < limit; ++i)
            EXPECT_TRUE(
                LiftAndWriteBack(document, *page, starts[i].first, starts[i].second, int(i)));
        const std::string written = Path("written.pdf");
        document.Save(ioPath(written), 0);
        const QImage before = RenderWithMutool(original, pageIndex + 1, Path(""));
        const QImage after = RenderWithMutool(written, pageIndex + 1, Path(""));
        // Must stop the helper on a mismatch, because the loops below use the size of the first
        // image to read pixels from both.
        ASSERT_EQ(before.size(), after.size());
        int differing = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                differing += before.pixel(x, y) != after.pixel(x, y);
        EXPECT_EQ(differing, 0);
        // Equal pixels do not prove equal text, so the glyphs are compared too: a letter that
        // looks the same but has another character code, font or size shows up here.
        EXPECT_EQ(Letters(Missing(GlyphsWithMutool(original, pageIndex + 1),
                                  GlyphsWithMutool(written, pageIndex + 1))),
                  "");
    }

    // Hides the run at each point in turn (as lifting does), saves, and checks with mutool that
    // exactly that run's glyphs left the page and every other glyph stayed as it was.
    void ExpectHidingMovesNothingElse(PdfDocument& document, int pageIndex, std::size_t limit) {
        const std::string original = Path("original.pdf");
        document.Save(ioPath(original), 0);
        const std::vector<Glyph> before = GlyphsWithMutool(original, pageIndex + 1);
        auto page = document.GetPage(std::uint32_t(pageIndex));
        const auto starts = RunStarts(*page);
        // Without a run the loop below would check nothing and the test would pass for no reason.
        ASSERT_FALSE(starts.empty());
        int id = 100;
        for (std::size_t i = 0; i < starts.size() && i < limit; ++i) {
            const auto [x, y] = starts[i];
            page = document.GetPage(std::uint32_t(pageIndex));
            // The text has to be read before the hiding, while the run can still be found at the
            // point.
            const std::u16string text = RunAt(*page, x, y);
            page->HideObjects(page->GetObjectIndexesAt(x, y, IPageObject::Text), id);
            const std::string hidden = Path("hidden.pdf");
            document.Save(ioPath(hidden), 0);
            const std::vector<Glyph> after = GlyphsWithMutool(hidden, pageIndex + 1);
            // Nothing may be on the page now that was not there before. Then the reverse: what is
            // gone must be the run's text and no more, so hiding "Second line" has to give exactly
            // "Secondline".
            EXPECT_EQ(Letters(Missing(after, before)), "") << "moved or changed: " << Utf8(text);
            EXPECT_EQ(Letters(Missing(before, after)), WithoutSpaces(text)) << Utf8(text);
            // Puts the run back, so the next turn again differs from `before` by a single run.
            page->UndoLastHiding();
            ++id;
        }
    }
};

TEST_F(TextRunTest, AClickLiftsOneRunOfOneLine) {
    auto document = Open(ProducerFile());
    auto page = document->GetPage(0);
    // Points lie 3 units above the baselines, which start at 700 and fall by 14. In the first line
    // the -333 in the TJ array opens a gap of 333 / 1000 * 12, about 4 units, which must read as a
    // space. The ninth line changes size from 12 to 9 and back, so it splits into three runs. The
    // scaled block starts at 2 * 36 = 72 and 2 * 150 = 300. The last point lies right of the text
    // and finds nothing.
    const std::pair<std::pair<double, double>, std::u16string> cases[] = {
        {{80, 703}, u"Word one"},
        {{120, 703}, u"Word one"},
        {{80, 689}, u"Second line"},
        {{110, 675}, u"Third line"},
        {{80, 661}, u"Fourth via quote"},
        {{80, 647}, u"Fifth via dquote"},
        {{80, 633}, u"Sixth red"},
        {{80, 619}, u"Seventh"},
        {{80, 605}, u"Eighth"},
        {{80, 591}, u"Ninth "},
        {{115, 591}, u"small"},
        {{150, 591}, u" and green"},
        {{90, 302}, u"Scaled block"},
        {{90, 278}, u"after"},
        {{300, 703}, u""},
    };
    for (const auto& [point, text] : cases)
        EXPECT_EQ(RunAt(*page, point.first, point.second), text)
            << point.first << "," << point.second;
}

TEST_F(TextRunTest, HidingAnyRunOfATypesetPageMovesNoOtherGlyph) {
    auto producer = Open(ProducerFile());
    // The limit bounds the cost, since hiding saves the file and runs mutool once per run. The
    // write-back check saves once at the end and can afford a higher one.
    ExpectHidingMovesNothingElse(*producer, 0, 100);
    auto typeset = Open(kTypesetPage);
    ExpectHidingMovesNothingElse(*typeset, 0, 100);
}

TEST_F(TextRunTest, EveryRunWrittenBackUnchangedKeepsThePageAsItWas) {
    auto producer = Open(ProducerFile());
    ExpectUnchangedWriteBackKeepsTheRendering(*producer, 0, 100);
    PageSpec turned;
    // The same content on a page with a rotation of 90 shows that lifted matrices and click points
    // stay consistent when the page is displayed turned.
    turned.rotate = 90;
    turned.content = kProducerPage;
    auto turnedPage = Open(WritePdf("turned.pdf", {turned}));
    ExpectUnchangedWriteBackKeepsTheRendering(*turnedPage, 0, 100);
    auto typeset = Open(kTypesetPage);
    ExpectUnchangedWriteBackKeepsTheRendering(*typeset, 0, 1000);
}

// Content that breaks the rules: every run is still either hidden alone or not offered.
TEST_F(TextRunTest, BrokenContentNeverMovesOtherText) {
    // The inline image is 2 by 1 pixels with 3 bytes each, so its data is 6 bytes: space, E, I,
    // space and two zero bytes. A reader that stops at the first "EI" would take image data for
    // operators. The explicit length of 149 is needed because the string would otherwise end at
    // the first zero byte.
    const std::pair<const char*, std::string> cases[] = {
        {"unbalanced",
         "q q BT /F1 12 Tf 72 700 Td (One) Tj ( two) Tj ET Q Q Q Q "
         "BT /F1 12 Tf 72 680 Td (Three) Tj ( four) Tj"},
        {"unknown operators",
         "BT /F1 12 Tf 72 700 Td (Before) Tj 1 2 zork ( after) Tj BX 3 "
         "frob EX ( end) Tj ET"},
        {"inline image",
         std::string("BT /F1 12 Tf 72 700 Td (Left) Tj ET q 20 0 0 10 72 650 cm "
                     "BI /W 2 /H 1 /CS /RGB /BPC 8 ID  EI \0\0 EI Q BT /F1 12 Tf 72 600 Td "
                     "(Right) Tj ( side) Tj ET",
                     149)},
        {"missing font",
         "BT /F1 12 Tf 72 700 Td (Known) Tj /F9 12 Tf ( unknown) Tj /F1 12 Tf "
         "( known) Tj ET"},
        {"no font", "BT 72 700 Td (Nothing) Tj ET BT /F1 12 Tf 72 680 Td (Some) Tj ( thing) Tj ET"},
    };
    for (const auto& [name, content] : cases) {
        // The shared helper does not know which case it runs, so its failure messages need the
        // name from here.
        SCOPED_TRACE(name);
        PageSpec spec;
        spec.content = content;
        auto document = Open(WritePdf("broken.pdf", {spec}));
        ExpectHidingMovesNothingElse(*document, 0, 100);
    }
}

// Ghostscript keeps a PostScript form as a form XObject drawn twice: its text is not offered
// for lifting, and hiding the page's own text leaves both drawings of it alone.
TEST_F(TextRunTest, TextInAFormIsNotOfferedAndThePageTextStaysEditable) {
    // The baselines are 700, 600, 500 and 400, and the points below lie 4 units above three of
    // them. The second drawing of the form, at 500, is covered by the final check, which compares
    // the glyphs of the whole page.
    const std::string postscript = Path("form.ps");
    WriteFile(postscript,
              "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
              "/MyForm << /FormType 1 /BBox [0 0 300 100] /Matrix [1 0 0 1 0 0]\n"
              "  /PaintProc { pop 0 0 moveto (Inside the form) show } >> def\n"
              "72 700 moveto (Page text) show\n"
              "gsave 72 600 translate MyForm execform grestore\n"
              "gsave 72 500 translate MyForm execform grestore\n"
              "72 400 moveto (After the form) show\nshowpage\n");
    const std::string pdf = Path("form.pdf");
    if (RunTool("ps2pdf", {postscript, pdf}).exitCode != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    auto document = Open(pdf);
    auto page = document->GetPage(0);
    EXPECT_EQ(RunAt(*page, 80, 604), u"");
    EXPECT_EQ(RunAt(*page, 80, 704), u"Page text");
    EXPECT_EQ(RunAt(*page, 80, 404), u"After the form");
    ExpectHidingMovesNothingElse(*document, 0, 10);
}

TEST_F(TextRunTest, HiddenTextLeavesTheContentAndTheExtractedText) {
    auto document = Open(ProducerFile());
    auto page = document->GetPage(0);
    // Here the objects are hidden one by one through IRedoableObject, not together through the
    // page. The index list is fetched once, before the first of them is hidden.
    for (int index : page->GetObjectIndexesAt(80, 689, IPageObject::Text))
        dynamic_cast<IRedoableObject&>(*page->GetObject(index)).Hide(1);
    const std::string saved = Path("hidden.pdf");
    document->Save(ioPath(saved), 0);
    const std::string content = RunTool("mutool", {"show", "-b", saved, "pages/1/Contents"}).output;
    EXPECT_EQ(content.find("Second line"), std::string::npos);
    // Finding the next line also shows that the stream was readable; otherwise the absence of the
    // hidden line would prove nothing.
    EXPECT_NE(content.find("Third"), std::string::npos);
    const std::string text = PageTextsWithMutool(saved).at(0);
    EXPECT_EQ(text.find("Second"), std::string::npos) << text;
    EXPECT_NE(text.find("Third line"), std::string::npos) << text;
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
