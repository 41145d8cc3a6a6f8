// Text that the page hides, under something painted over it or cut away by a clip, is never
// reached by a click, and an edit of what shows keeps the rest hidden.
#include <gtest/gtest.h>

#include <QImage>

#include "PdfFixtures.h"
#include "RunEditing.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Helvetica 24 from x = 100: "Hidden" reaches x 176, "words" spans x 182.7 to 246.7 and
// "under the picture" starts at x 253.3.
const std::string kLine = "BT /F1 24 Tf 100 600 Td (Hidden words under the picture) Tj ET ";

struct Hiding {
    const char* name;
    std::string content;
    std::string resources;
    double hiddenX;      // a point on hidden text, or on the cover only; -1: none
    int cover;           // the kind a click there picks, Unknown for none
    double shownX = -1;  // a point on text that shows, when some does
    // Editing "Hidden" to the narrower "Shown" there must change no pixel outside the word:
    // what follows stays, and nothing the clip hid comes into sight.
    bool clipped = false;
    std::vector<std::string> objects = {};  // numbered from 6 on
    // The text that shows is not offered: edited, its hidden part would be drawn over the cover.
    bool partlyCovered = false;
};

// Draws a white picture over 300 x 40 points.
const std::vector<std::string> kPictureForm = {
    "<< /Type /XObject /Subtype /Form /BBox [0 0 300 40] /Resources << /XObject << /Im0 7 0 R "
    ">> >> /Length 26 >>\nstream\nq 300 0 0 40 0 0 cm /Im0 Do Q\nendstream",
    "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
    "/BitsPerComponent 8 /Length 1 >>\nstream\n\xff\nendstream"};

const Hiding kHidings[] = {
    {"white box", kLine + "q 1 1 1 rg 90 590 300 40 re f Q", "", 150, IPageObject::Path},
    // A stroke covers its line, not what it frames.
    {"frame around the line", kLine + "2 w 90 590 300 40 re S", "", 90.5, IPageObject::Path, 150},
    {"see-through highlight", kLine + "q /GS0 gs 1 1 0 rg 90 590 300 40 re f Q",
     "/ExtGState << /GS0 << /ca 0.4 >> >>", -1, IPageObject::Unknown, 150},
    {"box over part of the line",
     kLine + "q 1 1 1 rg 240 590 150 40 re f Q",
     "",
     300,
     IPageObject::Path,
     120,
     false,
     {},
     true},
    // The triangle's box reaches over "Hidden", the triangle itself only over "words".
    {"filled triangle",
     "BT /F1 24 Tf 100 600 Td (Hidden) Tj ET BT /F1 24 Tf 300 600 Td (words) Tj ET "
     "0 0 1 rg 150 580 m 400 580 l 400 650 l f",
     "", 330, IPageObject::Path, 160},
    {"shading", kLine + "q 90 590 300 40 re W n /Sh0 sh Q",
     "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [90 0 390 0] "
     "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.9 0.9 0.9] /N 1 >> >> >>",
     150, IPageObject::Shading},
    {"inline image", kLine + "q 300 0 0 40 90 590 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \xff EI Q", "",
     150, IPageObject::Image},
    // The picture is not the page's own to edit, so nothing is offered there.
    {"picture drawn by a form", kLine + "q 1 0 0 1 90 590 cm /Fm0 Do Q",
     "/XObject << /Fm0 6 0 R >>", 150, IPageObject::Unknown, -1, false, kPictureForm},
    {"rectangle clip", "q 90 590 160 40 re W n " + kLine + "Q", "", 300, IPageObject::Unknown, 120,
     true},
    // Tall letters I clip the line to stripes, the first over the H of "Hidden".
    {"text clip", "q BT /F1 200 Tf 7 Tr 80 560 Td (IIIIII) Tj 0 Tr ET " + kLine + "Q", "", 135,
     IPageObject::Unknown, 105, true},
};

class HiddenTextTest : public EngineTest {};

TEST_F(HiddenTextTest, AClickReachesOnlyWhatShowsAndAnEditKeepsTheRestHidden) {
    for (const Hiding& hiding : kHidings) {
        SCOPED_TRACE(hiding.name);
        PageSpec spec;
        spec.content = hiding.content;
        spec.resources = hiding.resources;
        const std::string file = Path("hidden.pdf");
        WriteFile(file, MakePdf({spec}, "", {}, hiding.objects));
        PdfDocument document{ioPath(file), ""};
        auto page = document.GetPage(0);
        const double y = 608;

        if (hiding.hiddenX >= 0) {
            EXPECT_TRUE(page->GetObjectIndexesAt(hiding.hiddenX, y, IPageObject::Text).empty());
            EXPECT_FALSE(page->HasObjectAt(hiding.hiddenX, y, IPageObject::Text));
            EXPECT_FALSE(page->LiftObjectAt(hiding.hiddenX, y, IPageObject::Text, 1));
            for (const int kind : {IPageObject::Path, IPageObject::Shading, IPageObject::Image})
                EXPECT_EQ(page->HasObjectAt(hiding.hiddenX, y, kind), kind == hiding.cover) << kind;
        }
        if (hiding.shownX < 0) continue;
        EXPECT_EQ(page->GetObjectIndexesAt(hiding.shownX, y, IPageObject::Text).size(),
                  hiding.partlyCovered ? 0u : 1u);
        if (!hiding.clipped) continue;

        const QImage before = RenderPage(*page, 612, 792);
        const auto lifted = LiftAndWriteBack(document, *page, hiding.shownX, y, 2, [](auto text) {
            return text.replace(text.find(u"Hidden"), 6, u"Shown");
        });
        ASSERT_EQ(lifted, u"Hidden words under the picture");
        const QImage after = RenderPage(*page, 612, 792);
        // The word "Hidden" in image rows (y down): x 98 to 178, y 792 - 630 to 792 - 590.
        const QRect word(98, 162, 80, 40);
        int outside = 0, inside = 0;
        for (int row = 0; row < before.height(); ++row)
            for (int column = 0; column < before.width(); ++column) {
                const bool differs = before.pixel(column, row) != after.pixel(column, row);
                (word.contains(column, row) ? inside : outside) += differs;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
        EXPECT_TRUE(page->GetObjectIndexesAt(hiding.hiddenX, y, IPageObject::Text).empty());
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
