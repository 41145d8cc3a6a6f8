// A click lifts a run, which is written back as it was or edited, on lines the way different
// producers write them and on content that breaks the rules: whatever was not edited stays
// where it was, and what cannot be lifted safely is refused with the page left as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "PdfFixture.h"
#include "PdfFixtures.h"
#include "RunEditing.h"
#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// A font the document does not embed whose characters reach the reader only through its
// ToUnicode map, which knows "T", "e" and "x": other letters need another font.
std::vector<std::string> NarrowFont(const std::string& name, int flags,
                                    const std::string& encoding = "Identity-H") {
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Narrow def "
        "1 begincodespacerange <0000> <FFFF> endcodespacerange 3 beginbfchar "
        "<0037> <0054> <0048> <0065> <005B> <0078> endbfchar endcmap "
        "CMapName currentdict /CMap defineresource pop end end";
    return {"<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /" + encoding +
                " /DescendantFonts [7 0 R] /ToUnicode 8 0 R >>",
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                "/FontDescriptor 9 0 R /DW 500 >>",
            "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream",
            "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
                " /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                "/CapHeight 700 /StemV 80 >>"};
}

const char kCourier[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>";

struct Glyph {
    char16_t c = 0;
    double x = 0;
    double y = 0;
};

// The glyphs a reader finds on the first page of a saved file, word spaces left out.
std::vector<Glyph> GlyphsOf(const std::string& pdf) {
    PdfDocument document{ioPath(pdf), ""};
    const auto text = document.GetPage(0)->GetTextObject();
    std::vector<Glyph> glyphs;
    for (int i = 0; i < text->GetSymbolCount(); ++i) {
        const SymbolDesc symbol = text->GetSymbol(i);
        if (symbol.charCode > ' ')
            glyphs.push_back({char16_t(symbol.charCode), symbol.originX, symbol.originY});
    }
    return glyphs;
}

std::string TextOf(const std::vector<Glyph>& glyphs) {
    std::string text;
    for (const Glyph& glyph : glyphs) text += char(glyph.c);
    return text;
}

// The glyphs of the letters in order, found left to right in `glyphs`.
std::vector<Glyph> Find(const std::vector<Glyph>& glyphs, const std::string& letters) {
    const std::string all = TextOf(glyphs);
    const std::size_t at = all.find(letters);
    if (letters.empty() || at == std::string::npos) return {};
    return {glyphs.begin() + std::ptrdiff_t(at),
            glyphs.begin() + std::ptrdiff_t(at + letters.size())};
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

struct Line {
    const char* name;
    std::string content;
    double x, y;          // a click on the run, page space
    const char* lifted;   // what the click lifts
    const char* from;     // the word edited ...
    const char* to;       // ... and what it becomes
    const char* staying;  // letters that must not move at all when the word is edited
    const char* moving;   // letters that move, together, by the width the edit changed
    std::string fonts = {};
    std::vector<std::string> objects = {};
};

std::string Dots(double from, int count, double y) {
    std::string dots;
    for (int i = 0; i < count; ++i)
        dots +=
            "1 0 0 -1 " + std::to_string(from + 3 * i) + " " + std::to_string(y) + " Tm [(.)] TJ\n";
    return dots;
}

// A line of contents as Apache FOP sets it: the title, a dot leader of one operator per dot on a
// grid of 3 points, the page number.
const std::string kContentsLine =
    "q 1 0 0 -1 0 792 cm BT /F1 10 Tf 1 0 0 -1 72 100 Tm [(Intro ) -91.1 (Guide)] TJ\n" +
    Dots(130, 8, 100) + "1 0 0 -1 160 100 Tm [(5)] TJ ET Q";

const Line kLines[] = {
    {"typeset with kerning", "BT /F1 10 Tf 72 700 Td [(W)80(ord)-333(one)-333(two)] TJ ET", 100,
     703, "Word one two", "one", "three", "Word", "two"},
    {"contents line: a longer title takes dots from the leader", kContentsLine, 80, 695,
     "Intro Guide ........ 5", "Guide", "Handbook", "5", ""},
    {"contents line: a shorter title gives the leader dots", kContentsLine, 80, 695,
     "Intro Guide ........ 5", "Guide", "Do", "5", ""},
    {"running head with the page number flush right",
     "BT /F1 10 Tf 72 750 Td [(Chapter)-333(7:)-333(Image)-333(Plots)-30000(31)] TJ ET", 80, 753,
     "Chapter 7: Image Plots 31", "Chapter", "Kapitel", "31", "7:ImagePlots"},
    {"listing with space characters",
     "BT /F2 9 Tf 72 600 Td (int  main\\(void\\)  {) Tj ET",
     75,
     603,
     "int  main(void)  {",
     "main",
     "start",
     "int",
     "(void){",
     "/F2 6 0 R",
     {kCourier}},
    {"words placed one by one",
     "BT /F1 12 Tf 72 500 Td (Hello) Tj 32 0 Td (brave) Tj 34 0 Td (world) Tj ET", 80, 503,
     "Hello brave world", "brave", "bold", "Hello", "world"},
    {"keyword inside a text array", "BT /F1 12 Tf 72 700 Td [(A) Tj (B)] TJ (Visible text) Tj ET",
     80, 703, "Visible text", "text", "line", "Visible", ""},
    {"name inside a text array", "BT /F1 12 Tf 72 700 Td [(A) /N (B)] TJ (Visible text) Tj ET", 80,
     703, "Visible text", "text", "line", "Visible", ""},
    {"inline image ending in EI without a space",
     "q 10 0 0 10 72 650 cm BI /W 1 /H 1 /CS /G /BPC 8 ID xEI Q "
     "BT /F1 12 Tf 72 700 Td (After the picture) Tj ET",
     80, 703, "After the picture", "picture", "image", "After the", ""},
    {"ASCII85 inline image whose data holds EI",
     "q 10 0 0 10 72 650 cm BI /W 2 /H 1 /CS /G /BPC 8 /F /A85 ID  EI !~> EI Q "
     "BT /F1 12 Tf 72 700 Td (After the picture) Tj ET",
     80, 703, "After the picture", "picture", "image", "After the", ""},
    {"hex string with a stray letter", "BT /F1 12 Tf 72 700 Td (AAAA) Tj <42 4G 43> Tj ET", 76, 703,
     "AAAAB@C", "AAAA", "CCCC", "", "B@C"},
    {"content ending inside a string", "BT /F1 12 Tf 72 700 Td (Some text) Tj ET BT (Dangling", 80,
     703, "Some text", "text", "words", "Some", ""},
    {"content ending inside a text array",
     "BT /F1 12 Tf 72 700 Td (Some text) Tj ET BT /F1 12 Tf [(a) (b)", 80, 703, "Some text", "text",
     "words", "Some", ""},
    {"content ending inside an inline image",
     "BT /F1 12 Tf 72 700 Td (Some text) Tj ET q BI /W 4 /H 4 /CS /G /BPC 8 ID abc", 80, 703,
     "Some text", "text", "words", "Some", ""},
    {"content that MuPDF stops reading",
     "BT /F1 12 Tf 72 700 Td (Some text) Tj ET " +
         [] {
             std::string errors;
             for (int i = 0; i < 100; ++i) errors += "zork ";
             return errors;
         }() +
         "BT /F1 12 Tf 72 600 Td (Never drawn) Tj ET",
     80, 703, "Some text", "text", "words", "Some", ""},
    {"vertical text, written back unchanged only", "BT /F2 12 Tf 100 700 Td <0037 0048 005B> Tj ET",
     100, 695, "Tex", "T", "T", "", "", "/F2 6 0 R", NarrowFont("Mincho", 6, "Identity-V")},
    {"font lacking a typed letter", "BT /F2 12 Tf 72 700 Td <0037 0048 005B> Tj ET", 75, 703, "Tex",
     "Tex", "Tey", "", "", "/F2 6 0 R", NarrowFont("CMR10", 34)},
};

class LiftWriteBackTest : public EngineTest {
protected:
    // One page and its further objects (numbered from 6 on).
    std::string Write(const std::string& name, const PageSpec& spec,
                      const std::vector<std::string>& objects) {
        const std::string path = Path(name);
        WriteFile(path, MakePdf({spec}, "", {}, objects));
        return path;
    }

    std::string Fixture(const Line& line) {
        PageSpec spec;
        spec.content = line.content;
        spec.fonts = line.fonts;
        return Write("line.pdf", spec, line.objects);
    }

    // Lifts the run at the point, as the page model does, and writes `text` back in its place
    // with the run's font, size and colour; answers what was lifted.
    std::string LiftAndWrite(PdfDocument& document, double x, double y,
                             const std::u16string& text) {
        auto page = document.GetPage(0);
        const auto lifted = LiftAndWriteBack(
            document, *page, x, y, 7, [&](const auto& old) { return text.empty() ? old : text; });
        return lifted ? QString::fromStdU16String(*lifted).toStdString() : std::string();
    }
};

TEST_F(LiftWriteBackTest, UnchangedRunsComeBackExactly) {
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.name);
        const std::string original = Fixture(line);
        PdfDocument document{ioPath(original), ""};
        ASSERT_EQ(LiftAndWrite(document, line.x, line.y, u""), line.lifted);
        const std::string written = Path("written.pdf");
        document.Save(ioPath(written), 0);
        // Drawn by its own content again: a heavy page's content is not copied.
        EXPECT_NE(RunTool("mutool", {"show", written, "pages/1"}).output.find("/Contents 5 0 R"),
                  std::string::npos);
        EXPECT_EQ(DifferingPixels(RenderWithMutool(original, 1, Path("")),
                                  RenderWithMutool(written, 1, Path(""))),
                  0);
        const auto before = GlyphsOf(original);
        const auto after = GlyphsOf(written);
        ASSERT_EQ(TextOf(after).size(), TextOf(before).size()) << TextOf(after);
        for (const Glyph& glyph : before) {
            const bool kept = std::any_of(after.begin(), after.end(), [&](const Glyph& other) {
                return other.c == glyph.c && std::fabs(other.x - glyph.x) < 0.01 &&
                       std::fabs(other.y - glyph.y) < 0.01;
            });
            EXPECT_TRUE(kept) << char(glyph.c) << " at " << glyph.x << "," << glyph.y;
        }
    }
}

TEST_F(LiftWriteBackTest, AnEditMovesOnlyWhatFollowsOnItsPieceOfTheLine) {
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.name);
        const std::string original = Fixture(line);
        PdfDocument document{ioPath(original), ""};
        if (!std::strcmp(line.from, line.to)) continue;
        std::string edited = line.lifted;
        edited.replace(edited.find(line.from), std::strlen(line.from), line.to);
        LiftAndWrite(document, line.x, line.y, QString::fromStdString(edited).toStdU16String());
        const std::string written = Path("edited.pdf");
        document.Save(ioPath(written), 0);
        EXPECT_EQ(RunTool("qpdf", {"--check", written}).exitCode, 0);
        const auto before = GlyphsOf(original);
        const auto after = GlyphsOf(written);
        // The line up to the edited word as edited (a leader may have changed after it).
        std::string expected = edited.substr(0, edited.find(line.to) + std::strlen(line.to));
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        EXPECT_NE(TextOf(after).find(expected), std::string::npos) << TextOf(after);

        const auto staying = Find(before, line.staying);
        const auto stayed = Find(after, line.staying);
        ASSERT_EQ(staying.size(), stayed.size());
        for (std::size_t i = 0; i < staying.size(); ++i) {
            EXPECT_NEAR(stayed[i].x, staying[i].x, 0.01) << char(staying[i].c);
            EXPECT_NEAR(stayed[i].y, staying[i].y, 0.01) << char(staying[i].c);
        }
        const auto moving = Find(before, line.moving);
        const auto moved = Find(after, line.moving);
        ASSERT_EQ(moving.size(), moved.size());
        for (std::size_t i = 0; i < moving.size(); ++i) {
            EXPECT_NEAR(moved[i].x - moving[i].x, moved[0].x - moving[0].x, 0.01)
                << char(moving[i].c);
            EXPECT_NEAR(moved[i].y, moving[i].y, 0.01) << char(moving[i].c);
        }
    }
}

// What the page lists: each object's kind, place and text.
std::vector<std::string> ListedObjects(IPage& page) {
    std::vector<std::string> listed;
    for (int index = 0;; ++index) {
        std::unique_ptr<IPageObject> object;
        try {
            object = page.GetObject(index);
        } catch (const std::exception&) {
            return listed;
        }
        const Rect box = object->GetRect();
        const TransformMatrix m = object->GetMatrix();
        char place[256];
        std::snprintf(place, sizeof place,
                      "%d [%.2f %.2f %.2f %.2f] [%.3f %.3f %.3f %.3f %.2f %.2f]",
                      int(object->GetType()), box.left, box.top, box.right, box.bottom, m.a, m.b,
                      m.c, m.d, m.e, m.f);
        const auto* text = dynamic_cast<const IStyledTextObject*>(object.get());
        listed.push_back(place +
                         (text ? " " + QString::fromStdU16String(text->GetText(page)).toStdString()
                               : std::string()));
    }
}

// Each run a click reaches, by the objects it lifts.
std::vector<std::vector<int>> ClickableRuns(IPage& page) {
    std::vector<std::vector<int>> runs;
    for (const auto& [x, y] : RunStarts(page))
        runs.push_back(page.GetObjectIndexesAt(x, y, IPageObject::Text));
    return runs;
}

// After lifts and write-backs, edited and not, the page's objects are those the edited page
// draws when it is read afresh: the same objects in the same places, and the same runs.
TEST_F(LiftWriteBackTest, ObjectsAfterEditsAreThoseTheEditedPageDraws) {
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.name);
        PdfDocument document{ioPath(Fixture(line)), ""};
        std::string edited = line.lifted;
        edited.replace(edited.find(line.from), std::strlen(line.from), line.to);
        LiftAndWrite(document, line.x, line.y, QString::fromStdString(edited).toStdU16String());
        LiftAndWrite(document, line.x, line.y, u"");
        LiftAndWrite(document, line.x, line.y, QString(line.lifted).toStdU16String());
        const std::string saved = Path("objects.pdf");
        document.Save(ioPath(saved), 0);
        PdfDocument reread{ioPath(saved), ""};
        auto page = document.GetPage(0);
        auto afresh = reread.GetPage(0);
        EXPECT_EQ(ListedObjects(*page), ListedObjects(*afresh));
        EXPECT_EQ(ClickableRuns(*page), ClickableRuns(*afresh));
    }
}

// The stand-in for a letter the font lacks is a standard font of the same kind, told by the
// descriptor's flags and the font's name.
TEST_F(LiftWriteBackTest, ALetterTheFontLacksComesInAFontOfTheSameKind) {
    const struct {
        const char* name;
        int flags;
        const char* standIn;
    } cases[] = {{"CMR10", 34, "Times-Roman"},
                 {"CMTT10", 35, "Courier"},
                 {"CMBX12", 34, "Times-Bold"},
                 {"CMSS10", 32, "Helvetica"},
                 {"NimbusSanL-ReguItal", 96, "Helvetica-Oblique"},
                 {"Unnamed", 2 + 32 + (1 << 18), "Times-Bold"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageSpec spec;
        spec.content = "BT /F2 12 Tf 72 700 Td <0037 0048 005B> Tj ET";
        spec.fonts = "/F2 6 0 R";
        PdfDocument document{ioPath(Write("narrow.pdf", spec, NarrowFont(c.name, c.flags))), ""};
        LiftAndWrite(document, 75, 703, u"Tey");
        const std::string written = Path("fallback.pdf");
        document.Save(ioPath(written), 0);
        const std::string objects = RunTool("mutool", {"show", written, "grep"}).output;
        EXPECT_NE(objects.find(std::string("/BaseFont/") + c.standIn + "/"), std::string::npos)
            << objects;
        EXPECT_EQ(TextOf(GlyphsOf(written)), "Tey");
    }
}

TEST_F(LiftWriteBackTest, ALiftThatCannotHideEveryPartHidesNone) {
    PageSpec spec;
    spec.content = "BT /F1 12 Tf 72 700 Td (First) Tj ( second) Tj ET 0 0 1 rg 72 600 100 20 re f";
    const std::string original = WritePdf("parts.pdf", {spec});
    PdfDocument document{ioPath(original), ""};
    auto page = document.GetPage(0);
    std::vector<int> parts = page->GetObjectIndexesAt(80, 703, IPageObject::Text);
    ASSERT_EQ(parts.size(), 2u);
    const std::vector<int> rectangle = page->GetObjectIndexesAt(120, 610, IPageObject::Path);
    ASSERT_EQ(rectangle.size(), 1u);
    parts.push_back(rectangle.front());
    EXPECT_THROW(page->HideObjects(parts, 3), Kestrix::Exception);

    const std::string saved = Path("refused.pdf");
    document.Save(ioPath(saved), 0);
    const auto content = [&](const std::string& pdf) {
        return RunTool("mutool", {"show", "-b", pdf, "pages/1/Contents"}).output;
    };
    EXPECT_EQ(content(saved), content(original));
    EXPECT_EQ(TextOf(GlyphsOf(saved)), "Firstsecond");
    page->UndoLastHiding();  // there is no hiding to undo
    EXPECT_EQ(page->GetObjectIndexesAt(80, 703, IPageObject::Text).size(), 2u);
}

// A form without resources of its own draws the same picture through the page's resources:
// hiding the page's own use keeps the picture for the form.
TEST_F(LiftWriteBackTest, HidingAPictureKeepsItForAFormThatDrawsItToo) {
    const std::string red("\xff\x00\x00", 3);
    const std::string form = "q 50 0 0 50 0 0 cm /Im0 Do Q";
    PageSpec spec;
    spec.content = "q 50 0 0 50 100 100 cm /Im0 Do Q q 1 0 0 1 300 100 cm /Fm0 Do Q";
    spec.resources = "/XObject << /Im0 6 0 R /Fm0 7 0 R >>";
    const std::vector<std::string> objects = {
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 3 >>\nstream\n" +
            red + "\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Length " +
            std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream"};
    PdfDocument document{ioPath(Write("shared.pdf", spec, objects)), ""};
    auto picture = document.GetPage(0)->GetImageObjectAt(125, 125);
    ASSERT_NE(picture, nullptr);
    dynamic_cast<IRedoableObject&>(*picture).Hide(1);
    const std::string saved = Path("hidden.pdf");
    document.Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    const QImage page = RenderWithMutool(saved, 1, Path(""));
    EXPECT_EQ(page.pixel(125, 792 - 125), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(325, 792 - 125), qRgb(255, 0, 0));
}

// A picture lifted and written back with its own pixels is drawn by its own image again, however
// often it moves; other pixels make a new image.
TEST_F(LiftWriteBackTest, MovingAPictureAddsNoImage) {
    const std::string red("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
    PageSpec spec;
    spec.content = "q 50 0 0 50 100 100 cm /Im0 Do Q";
    spec.resources = "/XObject << /Im0 6 0 R >>";
    const std::vector<std::string> objects = {
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 12 >>\nstream\n" +
        red + "\nendstream"};
    const std::string original = Write("picture.pdf", spec, objects);
    // The object numbers of the images a saved file holds (saving keeps the numbers).
    const auto imagesIn = [&](const std::string& pdf) {
        std::vector<std::string> images;
        std::istringstream all(RunTool("mutool", {"show", pdf, "grep"}).output);
        for (std::string line; std::getline(all, line);)
            if (line.find("/Subtype/Image") != std::string::npos)
                images.push_back(line.substr(0, line.find(" obj")));
        return images;
    };
    const std::vector<std::string> before = imagesIn(original);
    ASSERT_EQ(before.size(), 1u);
    for (const bool repainted : {false, true}) {
        PdfDocument document{ioPath(original), ""};
        auto page = document.GetPage(0);
        double x = 100;
        for (int move = 1; move <= 3; ++move, x += 100) {
            const auto lifted = page->LiftObjectAt(x + 25, 125, IPageObject::Image, move);
            ASSERT_TRUE(lifted && lifted->bitmap);
            // Greens that differ from one move to the next.
            if (repainted) lifted->bitmap->FillRect(0, 0, 1, 1, 0xFF00FF00 - (3 - move) * 0x100);
            page->InsertImageObject(*lifted->bitmap, {50, 0, 0, 50, x + 100, 100}, move);
        }
        const std::string saved = Path("moved.pdf");
        document.Save(ioPath(saved), 0);
        const std::vector<std::string> after = imagesIn(saved);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0] == before[0], !repainted) << after[0];
        const QImage shown = RenderWithMutool(saved, 1, Path(""));
        EXPECT_EQ(shown.pixel(112, 792 - 138), qRgb(255, 255, 255));  // where it stood first
        EXPECT_EQ(shown.pixel(412, 792 - 138), repainted ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
        EXPECT_EQ(shown.pixel(438, 792 - 112), qRgb(255, 255, 255));
    }
}

// A page of more objects than are kept offers none, so that the pointer passing over it does
// not make the program hold hundreds of megabytes; lifting there is refused.
TEST_F(LiftWriteBackTest, APageOfTooManyObjectsOffersNone) {
    PageSpec spec;
    spec.content = "BT /F1 1 Tf 1 0 0 1 10 780 Tm";
    for (int i = 0; i < 100001; ++i) spec.content += " (x) Tj";
    spec.content += " ET";
    PdfDocument document{ioPath(WritePdf("crowded.pdf", {spec})), ""};
    auto page = document.GetPage(0);
    EXPECT_FALSE(page->HasObjectAt(10.2, 780.2, IPageObject::Text));
    EXPECT_FALSE(page->GetObjectBoxAt(10.2, 780.2, IPageObject::Text));
    EXPECT_THROW(page->GetObjectIndexesAt(10.2, 780.2, IPageObject::Text), Kestrix::Exception);
    EXPECT_THROW(page->GetImageObjectAt(10.2, 780.2), Kestrix::Exception);
}

// Writing back again and again, on two pages that share one resources dictionary, reuses the
// fonts it wrote and the names they have there.
TEST_F(LiftWriteBackTest, RepeatedWriteBacksAddNoResources) {
    const std::string content = "BT /F1 12 Tf 72 700 Td (Some text) Tj ET";
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 3 0 R";
    const std::string original = Path("shared-resources.pdf");
    WriteFile(original,
              Folvex::Test::PdfFile({"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>",
                                     "<< /Font << /F1 8 0 R >> >>", page + " /Contents 5 0 R >>",
                                     Folvex::Test::PdfStream(content), page + " /Contents 7 0 R >>",
                                     Folvex::Test::PdfStream(content),
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
    PdfDocument document{ioPath(original), ""};
    const auto fontsAfterRound = [&](int round) {
        const std::string saved = Path("round-" + std::to_string(round) + ".pdf");
        document.Save(ioPath(saved), 0);
        EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
        std::string fonts;
        for (const char* page : {"pages/1", "pages/2"})
            fonts +=
                RunTool("mutool", {"show", saved, std::string(page) + "/Resources/Font"}).output;
        return fonts;
    };
    int id = 20;
    // From the second round on every write finds its font written already.
    std::string secondFonts;
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t index : {0u, 1u}) {
            auto page = document.GetPage(index);
            for (const char* family : {"Helvetica", "Times"}) {
                const std::vector<int> run = page->GetObjectIndexesAt(80, 703, IPageObject::Text);
                ASSERT_FALSE(run.empty());
                page->HideObjects(run, ++id);
                auto text =
                    document.CreateStyledTextObject(u"Other text", family, "", 12, {0, 0, 0, 255});
                dynamic_cast<IRedoableObject&>(*text).SetId(id);
                page->InsertStyledTextObject(std::move(text), {1, 0, 0, 1, 72, 700});
            }
        }
        if (round == 1) secondFonts = fontsAfterRound(round);
    }
    const std::string lastFonts = fontsAfterRound(2);
    EXPECT_EQ(lastFonts, secondFonts);
    // The page's Helvetica, and one Times and one Helvetica written for the page.
    EXPECT_EQ(std::count(lastFonts.begin(), lastFonts.end(), '/'), 6) << lastFonts;
    const std::string objects = RunTool("mutool", {"show", Path("round-2.pdf"), "grep"}).output;
    std::size_t times = 0;
    for (std::size_t at = objects.find("/Times-Roman"); at != std::string::npos;
         at = objects.find("/Times-Roman", at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << objects;
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
