/*
 * Tests hiding, undoing, inserting and rewriting the text runs and pictures of a PDF page. A
 * fixture opens a one-page document with known objects; the tests find an object by a page-space
 * point, hide it or put a new one in, and then judge the result by the page's extracted text, by
 * the colour of a rendered point, or by the saved file as qpdf and mutool read it. Changes made
 * through one page handle are expected to show through the next one asked from the document.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "PdfFixtures.h"
#include "RunEditing.h"
#include "bitmaputils/BitmapUtils.h"
#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"
#include "docengine/PageImporter.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Two text runs and two inline pictures: a red one at 100..150 and a green one at 300..350.
const char kContent[] =
    "BT /F1 20 Tf 72 700 Td (Hello) Tj ET BT /F1 20 Tf 72 600 Td (World) Tj ET "
    "q 50 0 0 50 100 100 cm BI /W 1 /H 1 /CS /RGB /BPC 8 ID \xff\x00\x00 EI Q "
    "q 50 0 0 50 300 100 cm BI /W 1 /H 1 /CS /RGB /BPC 8 ID \x00\xff\x00 EI Q";

class ObjectEditTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PageSpec spec{"0 0 400 800", "", 90};
        // The length is given because the picture data holds zero bytes: a string made from the
        // pointer alone would end inside the red pixel. The minus one drops the literal's own
        // terminator.
        spec.content = std::string(kContent, sizeof kContent - 1);
        m_document = std::make_unique<PdfDocument>(ioPath(WritePdf("edit.pdf", {spec})), "");
    }

    // The second argument of GetText is the index of the last symbol, not a count. Lines come back
    // in drawing order, whatever their height on the page. The copy from char16_t to char is right
    // only for ASCII, so the accented and Cyrillic texts below are checked through mutool instead.
    std::string PageText() {
        auto text = m_document->GetPage(0)->GetTextObject();
        const std::u16string all = text->GetText(0, text->GetSymbolCount() - 1);
        return {all.begin(), all.end()};
    }

    // The colour at a page-space point of the page turned by 90 degrees (400 x 800 points).
    QRgb ColourAt(double x, double y) {
        // On the turned page x runs down the image and y runs to the right, from an origin at the
        // top left, so the coordinates are swapped and neither is flipped: (175, 325) is read at
        // column 325, row 175. At 800 x 400 one pixel is one point.
        const QImage image = RenderPage(*m_document->GetPage(0), 800, 400);
        return image.pixel(int(y), int(x));
    }

    IRedoableObject& Redoable(IPageObject& object) {
        return dynamic_cast<IRedoableObject&>(object);
    }

    std::unique_ptr<PdfDocument> m_document;
};

TEST_F(ObjectEditTest, HidingTextRemovesOnlyThatRunAndUndoBringsItBack) {
    auto page = m_document->GetPage(0);
    const std::vector<int> hits = page->GetObjectIndexesAt(90, 705, IPageObject::Text);
    ASSERT_EQ(hits.size(), 1u);
    auto hello = page->GetObject(hits[0]);
    Redoable(*hello).Hide(7);
    EXPECT_EQ(Redoable(*hello).GetHiddenId(), 7);
    // An object is hidden under one id at a time. The refused second hiding leaves no trace: the
    // single undo below is enough to bring the text back.
    EXPECT_THROW(Redoable(*hello).Hide(8), Kestrix::Exception);
    EXPECT_EQ(PageText(), "World");
    EXPECT_TRUE(page->GetObjectIndexesAt(90, 705, IPageObject::Text).empty());

    page->UndoLastHiding();
    EXPECT_EQ(PageText(), "Hello\r\nWorld");
    page->UndoLastHiding();  // nothing left to undo
    EXPECT_EQ(PageText(), "Hello\r\nWorld");
}

TEST_F(ObjectEditTest, HidingAPictureKeepsTheOthers) {
    EXPECT_EQ(ColourAt(125, 125), qRgb(255, 0, 0));
    auto red = m_document->GetPage(0)->GetImageObjectAt(125, 125);
    ASSERT_NE(red, nullptr);
    Redoable(*red).Hide(1);
    EXPECT_EQ(ColourAt(125, 125), qRgb(255, 255, 255));
    EXPECT_EQ(ColourAt(325, 125), qRgb(0, 255, 0));
    EXPECT_EQ(m_document->GetPage(0)->GetImageObjectAt(125, 125), nullptr);

    const std::string saved = Path("hidden.pdf");
    m_document->Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_EQ(PageTextsWithMutool(saved), std::vector<std::string>{"Hello\nWorld"});

    m_document->GetPage(0)->UndoLastHiding();
    EXPECT_EQ(ColourAt(125, 125), qRgb(255, 0, 0));
}

TEST_F(ObjectEditTest, InsertedPicturesAreDrawnAndListed) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    picture.setPixelColor(1, 0, QColor(0, 0, 0, 0));  // top right transparent
    auto bitmap = Util::CreateBitmapFromQImage(picture);
    auto page = m_document->GetPage(0);
    // The matrix makes the picture 100 x 100 points at (150, 300), so each of its 2 x 2 pixels
    // covers 50 x 50. The transparent one spans x 200 to 250 and y 350 to 400 with its centre at
    // (225, 375); (175, 325) is the centre of the bottom left one.
    page->InsertImageObject(*bitmap, {100, 0, 0, 100, 150, 300}, 4);
    page->CommitChanges();

    EXPECT_EQ(ColourAt(175, 325), qRgb(0, 0, 255));
    EXPECT_EQ(ColourAt(225, 375), qRgb(255, 255, 255)) << "transparent pixel";
    auto listed = m_document->GetPage(0)->GetImageObjectAt(175, 325);
    ASSERT_NE(listed, nullptr);
    const TransformMatrix m = listed->GetMatrix();
    EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}),
              std::vector<double>({100, 0, 0, 100, 150, 300}));
    EXPECT_EQ(Redoable(*listed).GetHiddenId(), -1);

    const std::string saved = Path("inserted.pdf");
    m_document->Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    PdfDocument reopened{ioPath(saved), ""};
    EXPECT_EQ(RenderPage(*reopened.GetPage(0), 800, 400).pixel(375, 225), qRgb(255, 255, 255));
}

TEST_F(ObjectEditTest, InsertedTextCarriesFontSizeAndColour) {
    auto text = m_document->CreateStyledTextObject(u"Gr\u00fc\u00dfe (1)\nNext", "TimesNewRoman",
                                                   "Bold", 12, {0, 0, 255, 255});
    ASSERT_NE(text, nullptr);
    // The id has to be set while the test still owns the text: the insertion below takes it over.
    dynamic_cast<IRedoableObject&>(*text).SetId(5);
    auto page = m_document->GetPage(0);
    page->InsertStyledTextObject(std::move(text), {1, 0, 0, 1, 100, 400});

    const std::string saved = Path("text.pdf");
    m_document->Save(ioPath(saved), 0);
    // The literal is split after the byte 9f because the next letter, e, is a hex digit too and
    // would be read as part of the escape.
    EXPECT_EQ(PageTextsWithMutool(saved),
              std::vector<std::string>{"Hello\nWorld\nGr\xc3\xbc\xc3\x9f"
                                       "e (1)\nNext"});

    const std::vector<int> hits =
        m_document->GetPage(0)->GetObjectIndexesAt(105, 403, IPageObject::Text);
    ASSERT_EQ(hits.size(), 1u);
    auto object = m_document->GetPage(0)->GetObject(hits[0]);
    auto& written = dynamic_cast<IStyledTextObject&>(*object);
    EXPECT_FLOAT_EQ(written.GetFontSize(), 12);
    EXPECT_EQ(written.GetFont()->GetFamilyName(), "Times");
    EXPECT_TRUE(written.GetFont()->IsBold());
    EXPECT_EQ(written.GetColor().blue, 255);
    EXPECT_EQ(written.GetColor().red, 0);
    const TransformMatrix m = written.GetMatrix();
    EXPECT_EQ(std::vector<double>({m.a, m.d, m.e, m.f}), std::vector<double>({1, 1, 100, 400}));
}

TEST_F(ObjectEditTest, TextBeyondTheStandardFontsKeepsItsCharacters) {
    auto page = m_document->GetPage(0);
    page->InsertStyledTextObject(
        m_document->CreateStyledTextObject(u"\u041f\u0440\u0438\u0432\u0435\u0442 \u03a9", "Arial",
                                           "Italic", 14, {0, 0, 0, 128}),
        {1, 0, 0, 1, 72, 300});
    page->InsertStyledTextObject(
        m_document->CreateStyledTextObject(u"\u03a9", "Arial", "Italic", 14, {0, 0, 0, 255}),
        {1, 0, 0, 1, 72, 250});
    const std::string saved = Path("unicode.pdf");
    m_document->Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_EQ(
        PageTextsWithMutool(saved),
        std::vector<std::string>{"Hello\nWorld\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 "
                                 "\xce\xa9\n\xce\xa9"});
    // Both texts share one embedded font.
    const std::string objects = RunTool("mutool", {"show", saved, "grep"}).output;
    // /FontFile2 is the key by which a font descriptor refers to an embedded TrueType font, so its
    // occurrences count the fonts. Zero would mean that none was embedded, two that each text
    // brought its own.
    std::size_t embedded = 0;
    for (std::size_t at = objects.find("/FontFile2"); at != std::string::npos;
         at = objects.find("/FontFile2", at + 1))
        ++embedded;
    EXPECT_EQ(embedded, 1u);
}

// Whatever was drawn last at a point takes the click there: a picture put over a line hides the
// line from clicks until the picture goes, and text put over a picture takes the clicks on its
// glyphs.
TEST_F(ObjectEditTest, AClickReachesWhatIsDrawnOnTop) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    auto page = m_document->GetPage(0);
    // The picture covers x 60 to 160 and y 690 to 730, and so the point (90, 705) on Hello.
    page->InsertImageObject(*Util::CreateBitmapFromQImage(picture), {100, 0, 0, 40, 60, 690}, 3);
    EXPECT_TRUE(page->GetObjectIndexesAt(90, 705, IPageObject::Text).empty());
    EXPECT_FALSE(page->HasObjectAt(90, 705, IPageObject::Text));
    auto cover = page->GetImageObjectAt(90, 705);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetMatrix().e, 60);

    Redoable(*cover).Hide(3);
    EXPECT_EQ(page->GetObjectIndexesAt(90, 705, IPageObject::Text).size(), 1u);
    EXPECT_EQ(page->GetImageObjectAt(90, 705), nullptr);

    // The text starts inside the red square. (108, 126) falls on its first letter, while (140,
    // 140) is 20 points above the baseline, past the tops of the letters but still on the picture.
    page->InsertStyledTextObject(
        m_document->CreateStyledTextObject(u"Over", "Helvetica", "", 20, {0, 0, 0, 255}),
        {1, 0, 0, 1, 102, 120});
    EXPECT_EQ(page->GetImageObjectAt(108, 126), nullptr) << "a glyph of the text";
    EXPECT_EQ(page->GetObjectIndexesAt(108, 126, IPageObject::Text).size(), 1u);
    EXPECT_NE(page->GetImageObjectAt(140, 140), nullptr) << "above the text";
}

// Each edit writes the page's content anew and frees the copy it replaced, but never one that a
// page sharing it, or the undo of the last hiding, still draws from.
TEST_F(ObjectEditTest, EditsFreeOnlyContentNothingUses) {
    const auto edit = [](const std::u16string& text) { return text + u"!"; };
    // Edited text is written at the end of the content, so the page now draws World, then Hello!,
    // and that is the state the imported copy has to keep.
    ASSERT_TRUE(LiftAndWriteBack(*m_document, *m_document->GetPage(0), 90, 705, 1, edit));
    CreatePageImporter()->ImportPages(*m_document, *m_document, {0}, 1);  // shares the content
    auto page = m_document->GetPage(0);
    // World is written back three times unchanged and then once edited, each time under a new id.
    // The first page ends as Hello!, World!, while the copy at index 1 must still read World,
    // Hello!
    for (int id = 2; id < 5; ++id) ASSERT_TRUE(LiftAndWriteBack(*m_document, *page, 90, 605, id));
    ASSERT_TRUE(LiftAndWriteBack(*m_document, *page, 90, 605, 5, edit));
    page->HideObjects(page->GetObjectIndexesAt(90, 705, IPageObject::Text), 6);
    EXPECT_EQ(PageText(), "World!");
    // The undo draws from the content as it was before the hiding. Were that freed with the other
    // copies, Hello! would be missing from the saved first page.
    page->UndoLastHiding();

    const std::string saved = Path("edited.pdf");
    m_document->Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_EQ(PageTextsWithMutool(saved),
              (std::vector<std::string>{"Hello!\nWorld!", "World\nHello!"}));
}

// The statm file counts in memory pages: first the total size, read only to get past it, then the
// resident part. With pages of 4096 bytes, 25600 of them give 100 MB. If the file cannot be read
// the result is 0, and the comparison below fails.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Edits copy a heavy page's content several times over, and the heap keeps what the copies
// leave free between what stays: after an edit it goes back to the system.
TEST_F(ObjectEditTest, AnEditHandsBackTheMemoryTheHeapKeepsFree) {
    const auto edit = [](const std::u16string& text) { return text + u"!"; };
    ASSERT_TRUE(LiftAndWriteBack(*m_document, *m_document->GetPage(0), 90, 705, 1, edit));
    // 64 MB of copies freed, each between two blocks of their size that stay: nothing coalesces.
    std::vector<std::vector<char>> blocks;
    // Filling the blocks makes their memory resident. At 64 KB they stay under glibc's default
    // threshold of 128 KB for giving an allocation its own mapping, so they come from the heap.
    for (int i = 0; i < 2048; ++i) blocks.emplace_back(64 << 10, 'c');
    // Swapping with an empty vector releases the buffer, where clear() would keep its capacity.
    // Every second block goes: 1024 x 64 KB = 64 MB.
    for (std::size_t i = 0; i < blocks.size(); i += 2) std::vector<char>().swap(blocks[i]);
    const double kept = ResidentMegabytes();
    ASSERT_TRUE(LiftAndWriteBack(*m_document, *m_document->GetPage(0), 90, 605, 2, edit));
    // Half of the 64 MB has to go back; the other 32 MB leave room for what the edit itself takes.
    EXPECT_LT(ResidentMegabytes(), kept - 32);
}

// Text hidden together with a picture and written back unchanged comes back alone.
TEST_F(ObjectEditTest, TextWrittenBackUnchangedBringsBackNothingHiddenWithIt) {
    auto page = m_document->GetPage(0);
    const int text = page->GetObjectIndexesAt(90, 705, IPageObject::Text).at(0);
    const int picture = page->GetObjectIndexesAt(125, 125, IPageObject::Image).at(0);
    // Fetched before the hiding, while the index still finds it, and kept alive: styled refers
    // into this object, and its font, size, colour and matrix are read after it is hidden.
    const auto hello = page->GetObject(text);
    const auto& styled = dynamic_cast<IStyledTextObject&>(*hello);
    page->HideObjects({text, picture}, 9);
    // The id 9 ties the text to the hiding it came from. Hello returns ahead of World, at its old
    // place in the drawing order, where an edited text would go to the end.
    WriteLiftedText(*m_document, *page, u"Hello", *styled.GetFont(), styled.GetFontSize(),
                    styled.GetColor(), hello->GetMatrix(), 9);
    EXPECT_EQ(PageText(), "Hello\r\nWorld");
    EXPECT_EQ(ColourAt(125, 125), qRgb(255, 255, 255));
}

TEST_F(ObjectEditTest, UndoingAHidingKeepsLaterInsertions) {
    auto page = m_document->GetPage(0);
    auto hello = page->GetObject(page->GetObjectIndexesAt(90, 705, IPageObject::Text).at(0));
    Redoable(*hello).Hide(2);
    page->InsertStyledTextObject(
        m_document->CreateStyledTextObject(u"Edited", "Helvetica", "", 20, {0, 0, 0, 255}),
        {1, 0, 0, 1, 72, 700});
    EXPECT_EQ(PageText(), "World\r\nEdited");
    // The undo is no return to an older copy of the whole page: Hello comes back in front of
    // World, and Edited, inserted after the hiding, stays at the end.
    page->UndoLastHiding();
    EXPECT_EQ(PageText(), "Hello\r\nWorld\r\nEdited");
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Pictures lifted and written back keep their kind: grey stays grey, and only a picture with
// transparency gets a soft mask.
TEST_F(EngineTest, LiftedPicturesAreWrittenBackInTheirOwnKind) {
    // The lengths are spelled out because the colour samples contain zero bytes. The grey row
    // holds the levels 64 and 128, the colour row a red and a blue pixel.
    const struct {
        const char* name;
        std::string inlineImage;
        IBitmap::DibFormat format;
        const char* colourSpace;
    } cases[] = {
        {"grey", std::string("BI /W 2 /H 1 /CS /G /BPC 8 ID \x40\x80 EI", 36), IBitmap::Gray,
         "/DeviceGray"},
        {"colour", std::string("BI /W 2 /H 1 /CS /RGB /BPC 8 ID \xff\x00\x00\x00\x00\xff EI", 42),
         IBitmap::Bgrx, "/DeviceRGB"},
    };
    for (const auto& c : cases) {
        PageSpec spec;
        spec.content = "q 100 0 0 50 100 100 cm " + c.inlineImage + " Q";
        PdfDocument document{ioPath(WritePdf(std::string(c.name) + ".pdf", {spec})), ""};
        auto page = document.GetPage(0);
        auto image = page->GetImageObjectAt(150, 125);
        ASSERT_NE(image, nullptr) << c.name;
        const auto bitmap = image->GetBitmap();
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_EQ(bitmap->GetFormat(), c.format) << c.name;
        EXPECT_EQ(std::make_pair(bitmap->GetWidth(), bitmap->GetHeight()), std::make_pair(2, 1));
        dynamic_cast<IRedoableObject&>(*image).Hide(1);
        page->InsertImageObject(*bitmap, image->GetMatrix(), 1);

        const std::string saved = Path(std::string(c.name) + "-written.pdf");
        document.Save(ioPath(saved), 0);
        const std::string objects = RunTool("mutool", {"show", saved, "grep"}).output;
        // The inline picture spells its keys /CS and /W, so the long names looked for here belong
        // to the image object that the insertion wrote.
        EXPECT_EQ(objects.find("/SMask"), std::string::npos) << c.name << objects;
        EXPECT_NE(objects.find("/ColorSpace" + std::string(c.colourSpace)), std::string::npos)
            << c.name << objects;
        EXPECT_NE(objects.find("/Width 2"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
