/*
 * Checks how the engine finds and describes the objects of a page: text runs, paths, pictures and
 * form fields. One content stream with known coordinates serves the object tests, and the form
 * test writes its own widgets. Points, boxes and matrices are in unrotated page coordinates, with
 * y pointing up, so the same numbers must hold on a page turned by 90 degrees.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "bitmaputils/BitmapUtils.h"
#include "docengine/IRedoableObject.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Two overlapping red and green text runs, a blue square and a 2 x 1 inline picture
// (red, blue) stretched over 300..400 x 400..450.
const char kContent[] =
    "BT 1 0 0 rg /F1 20 Tf 72 700 Td (Hello) Tj ET "
    "BT 0 1 0 rg /F1 20 Tf 100 690 Td (World) Tj ET "
    "0 0 1 rg 10 10 50 50 re f "
    "q 100 0 0 50 300 400 cm BI /W 2 /H 1 /CS /RGB /BPC 8 ID \xff\x00\x00\x00\x00\xff EI Q";

// Builds the page from kContent and keeps its document for the length of a test.
class PageObjectTest : public EngineTest {
protected:
    std::shared_ptr<IPage> PageWithObjects(int rotate) {
        PageSpec spec{"0 0 612 792", "", rotate};
        // The picture data contains zero bytes, so the length is passed: a string made from the
        // pointer alone would end at the first of them. The 1 taken off is the closing zero of the
        // literal.
        spec.content = std::string(kContent, sizeof kContent - 1);
        m_document = std::make_unique<PdfDocument>(
            ioPath(WritePdf("objects" + std::to_string(rotate) + ".pdf", {spec})), "");
        return m_document->GetPage(0);
    }

    // Keeps the document open while a test works with the page. The next PageWithObjects call
    // replaces it, so pages are used one at a time.
    std::unique_ptr<PdfDocument> m_document;
};

TEST_F(PageObjectTest, AClickReachesTheTopmostTextRun) {
    for (int rotate : {0, 90}) {
        auto page = PageWithObjects(rotate);
        // Only the first run covers this point, since the second starts at x 100. Indexes follow
        // the drawing order, from 0.
        EXPECT_EQ(page->GetObjectIndexesAt(80, 705, IPageObject::Text), std::vector<int>{0});
        // Where the runs overlap, the one drawn last is reached, never two lines at once.
        EXPECT_EQ(page->GetObjectIndexesAt(110, 700, IPageObject::Text), std::vector<int>{1})
            << rotate;
        EXPECT_TRUE(page->GetObjectIndexesAt(300, 300, IPageObject::Text).empty());

        auto hello = page->GetObject(0);
        ASSERT_EQ(hello->GetType(), IPageObject::Text);
        // The box encloses the glyphs around the baseline at y 700, so its top lies above that
        // line and its bottom below.
        const Rect box = hello->GetRect();
        EXPECT_NEAR(box.left, 72, 2) << rotate;  // ink starts after the side bearing
        EXPECT_GT(box.top, 700) << rotate;
        EXPECT_LT(box.bottom, 700) << rotate;
        EXPECT_GT(box.right, 110) << rotate;

        // The casts give further interfaces of the same object, which hello still owns.
        auto* text = dynamic_cast<IStyledTextObject*>(hello.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(*page), u"Hello");
        EXPECT_FLOAT_EQ(text->GetFontSize(), 20);
        const RGBAColor colour = text->GetColor();
        EXPECT_EQ(std::vector<int>({colour.red, colour.green, colour.blue, colour.alpha}),
                  std::vector<int>({255, 0, 0, 255}));
        EXPECT_EQ(text->GetFont()->GetFamilyName(), "Helvetica");
        EXPECT_TRUE(text->GetFont()->IsValid());
        EXPECT_FALSE(text->GetFont()->IsBold());
        const TransformMatrix m = text->GetMatrix();
        // Td only moves the text, so the matrix is a plain shift to 72, 700; the size of 20 is
        // reported by GetFontSize and doesn't scale the matrix.
        EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}),
                  std::vector<double>({1, 0, 0, 1, 72, 700}))
            << rotate;
        auto* redoable = dynamic_cast<IRedoableObject*>(hello.get());
        ASSERT_NE(redoable, nullptr);
        EXPECT_EQ(redoable->GetHiddenId(), -1);
    }
}

TEST_F(PageObjectTest, ObjectBoxesOfEveryKind) {
    auto page = PageWithObjects(0);
    const auto image = page->GetObjectBoxAt(350, 425, IPageObject::Image);
    ASSERT_TRUE(image.has_value());
    // The cm matrix stretches the unit square to 100 x 50 at 300, 400. In the order left, top,
    // right, bottom that is 300, 450, 400, 400.
    EXPECT_EQ(std::vector<double>({image->left, image->top, image->right, image->bottom}),
              std::vector<double>({300, 450, 400, 400}));
    const auto square = page->GetObjectBoxAt(30, 30, IPageObject::Path);
    ASSERT_TRUE(square.has_value());
    EXPECT_EQ(std::vector<double>({square->left, square->top, square->right, square->bottom}),
              std::vector<double>({10, 60, 60, 10}));

    // The square does lie at this point, but an object of another kind doesn't count.
    EXPECT_FALSE(page->GetObjectBoxAt(30, 30, IPageObject::Image).has_value());
    EXPECT_FALSE(page->GetObjectBoxAt(500, 100, IPageObject::Path).has_value());
    EXPECT_TRUE(page->HasObjectAt(350, 425, IPageObject::Image));
    EXPECT_FALSE(page->HasObjectAt(350, 425, IPageObject::Text));
    EXPECT_THROW(page->GetObject(99), Kestrix::Exception);
    EXPECT_THROW(page->GetObject(-1), Kestrix::Exception);
}

TEST_F(PageObjectTest, ImageObjectsGiveTheirPicture) {
    auto page = PageWithObjects(90);
    // The blue square is here, and a path is no picture.
    EXPECT_EQ(page->GetImageObjectAt(30, 30), nullptr);
    auto image = page->GetImageObjectAt(350, 425);
    ASSERT_NE(image, nullptr);
    const TransformMatrix m = image->GetMatrix();
    EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}),
              std::vector<double>({100, 0, 0, 50, 300, 400}));
    auto bitmap = image->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    const QImage picture = Util::CreateImageFromBitmap(*bitmap);
    // The bitmap has the picture's own 2 x 1 pixels, not the 100 x 50 points it covers on the
    // page.
    ASSERT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 255));
}

TEST_F(PageObjectTest, FormFieldKindsAtPoints) {
    PageSpec spec{"0 0 400 400", "", 90};
    // The kind comes from /FT together with the /Ff flags: the three /Btn fields differ only in
    // 32768 for a radio button, 65536 for a push button and no flag for a check box. In the same
    // way 131072 makes a /Ch field a combo box instead of a list box.
    spec.annotations =
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (t) /Rect [0 0 100 20] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (c) /Rect [0 100 20 120] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (r) /Rect [50 100 70 120] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (p) /Rect [100 100 150 120] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (k) /Rect [0 200 100 220] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (l) /Rect [200 200 300 300] >>"
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (s) /Rect [300 0 390 50] >>";
    PdfDocument document{ioPath(WritePdf("form.pdf", {spec})), ""};
    auto page = document.GetPage(0);
    // A signature is a field of unknown kind, which differs from the last point, where there is no
    // field at all.
    const std::tuple<double, double, int> cases[] = {
        {50, 10, IPage::TextField},     {10, 110, IPage::CheckBox}, {60, 110, IPage::RadioButton},
        {120, 110, IPage::PushButton},  {50, 210, IPage::ComboBox}, {250, 250, IPage::ListBox},
        {350, 25, IPage::UnknownField}, {150, 50, IPage::NoField},
    };
    for (const auto& [x, y, kind] : cases)
        EXPECT_EQ(page->FormFieldTypeAt(x, y), kind) << x << "," << y;
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
