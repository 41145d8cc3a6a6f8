/*
 * Checks in rendered pixels what the focus adds to a form field: a frame, a caret and a tint
 * behind selected text. Each test opens a one-page form, focuses a field, renders it, then drops
 * the focus with Escape and renders again, so what differs between the two images is what the
 * focus drew. The focused image has to be taken first, since RenderUnfocused changes the page's
 * state. Positions are measured from the images, with a few pixels of tolerance around the text.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// A printable text field without a border of its own and a check box, on a 612 x 792 page.
const std::vector<std::string> kFields = {
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /Rect [100 600 300 630] /DA (/Helv "
    "12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [350 600 370 "
    "620] >>",
};
// PDF counts y upwards and the image downwards, so the top edge at y 630 becomes row 792 - 630 =
// 162; the height is 630 - 600 = 30.
const QRect kTextField(100, 162, 200, 30);  // in the bitmap of the unrotated page

// Matches a range around a strong blue. White fails on its red of 255 and black on its blue of 0,
// so neither paper nor text passes as the frame.
bool IsFrameColour(QRgb pixel) {
    return qRed(pixel) < 30 && qGreen(pixel) > 70 && qGreen(pixel) < 110 && qBlue(pixel) > 200;
}

// The smallest rectangle holding every pixel of `area` that differs between the images.
QRect Differences(const QImage& a, const QImage& b, const QRect& area) {
    // Starts out empty and stays so when nothing differs. Uniting an empty QRect with a pixel
    // gives just that pixel, so the first hit needs no special case.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The smallest rectangle holding the dark (text) pixels of `area`.
QRect Ink(const QImage& image, const QRect& area) {
    // Pale edge pixels of the letters, with a grey of 128 or more, are left out, so the box can be
    // slightly smaller than the drawn text.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

class FormFocusDrawTest : public EngineTest {
protected:
    void Open(int rotate) {
        PageSpec spec;
        spec.rotate = rotate;
        // The /Fields list below refers to these entries as objects 6 and 7, so it has to change
        // along with kFields.
        spec.annotationObjects = kFields;
        m_document = std::make_unique<PdfDocument>(
            ioPath(WritePdf("form.pdf", {spec},
                            "/AcroForm << /DA (/Helv 12 Tf 0 g) /Fields [6 0 R 7 0 R] >>")),
            "");
        m_page = m_document->GetPage(0);
        // A quarter turn swaps width and height; half a turn does not.
        m_sideways = rotate == 90 || rotate == 270;
    }

    void FocusTextFieldAndType(const std::u16string& text) {
        // The point (150, 615) lies inside the text field's rectangle, which runs from (100, 600)
        // to (300, 630).
        ASSERT_TRUE(m_page->FocusFormFieldAt(150, 615));
        for (char16_t c : text) ASSERT_TRUE(m_page->FormFieldOnChar(c, 0));
    }

    // One pixel per point, so the field rectangles carry over to the bitmap without scaling.
    QImage Render(bool print = false) {
        return m_sideways ? RenderPage(*m_page, 792, 612, print)
                          : RenderPage(*m_page, 612, 792, print);
    }

    // Drops the focus and renders the page as it then looks.
    QImage RenderUnfocused() {
        EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyEscape, 0));
        return Render();
    }

    std::unique_ptr<PdfDocument> m_document;
    std::shared_ptr<IPage> m_page;
    bool m_sideways = false;
};

TEST_F(FormFocusDrawTest, FrameOutlinesTheFocusedFieldOnEveryRotation) {
    struct Case {
        const char* name;
        int rotate;
        double x, y;   // a point of the field on the page
        QRect bitmap;  // the field in the bitmap
    };
    // The check box has its top at 792 - 620 = 172. Turned by 90 degrees, page y becomes the
    // column and page x the row, so the text field starts at (600, 100) and measures 30 x 200.
    const Case cases[] = {
        {"text field", 0, 150, 615, kTextField},
        {"check box", 0, 360, 610, QRect(350, 172, 20, 20)},
        {"text field on a page turned 90 degrees", 90, 150, 615, QRect(600, 100, 30, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.rotate);
        ASSERT_TRUE(m_page->FocusFormFieldAt(c.x, c.y));
        const QImage focused = Render();
        const QImage unfocused = RenderUnfocused();
        ASSERT_FALSE(focused.isNull());
        // The whole page is compared, and the box must equal the field exactly: the frame reaches
        // all four edges, and nothing outside the field changes.
        EXPECT_EQ(Differences(focused, unfocused, focused.rect()), c.bitmap);
        const QPoint edges[] = {{c.bitmap.left(), c.bitmap.center().y()},
                                {c.bitmap.right(), c.bitmap.center().y()},
                                {c.bitmap.center().x(), c.bitmap.top()},
                                {c.bitmap.center().x(), c.bitmap.bottom()}};
        for (const QPoint& edge : edges) {
            EXPECT_TRUE(IsFrameColour(focused.pixel(edge))) << edge.x() << "," << edge.y();
            EXPECT_FALSE(IsFrameColour(unfocused.pixel(edge)));
        }
    }
}

TEST_F(FormFocusDrawTest, CaretFollowsTheTypedTextAndNeverPrints) {
    Open(0);
    FocusTextFieldAndType(u"abc");
    const QImage focused = Render();
    // Rendered for print while the field still has the focus. The second print further down, after
    // Escape, must be identical.
    const QImage print = Render(true);
    const QImage unfocused = RenderUnfocused();
    EXPECT_FALSE(Ink(print, kTextField).isEmpty()) << "the field's text prints";
    EXPECT_EQ(print, Render(true)) << "printing shows no focus";

    // Two pixels off each side keep the frame out, which would otherwise stretch every measured
    // box to the whole field.
    const QRect inside = kTextField.adjusted(2, 2, -2, -2);
    const QRect text = Ink(unfocused, inside);
    ASSERT_FALSE(text.isEmpty());
    // With the frame outside the area, the caret is the only thing left that the focus can change
    // here.
    const QRect caret = Differences(focused, unfocused, inside);
    EXPECT_LE(caret.width(), 2) << "a thin upright line";
    EXPECT_GE(caret.height(), 8);
    EXPECT_GE(caret.left(), text.right() - 1) << "after the last character";
    EXPECT_LE(caret.left(), text.right() + 3);
    EXPECT_LT(qGray(focused.pixel(caret.left(), caret.center().y())), 160);

    // Home puts it before the first character.
    ASSERT_TRUE(m_page->FocusFormFieldAt(150, 615));
    ASSERT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyHome, 0));
    // RenderUnfocused dropped the focus, so the field was focused again above. The earlier
    // unfocused image still serves, as Home moves the caret and leaves the text alone.
    const QRect home = Differences(Render(), unfocused, inside);
    EXPECT_LE(home.width(), 2);
    EXPECT_LE(home.right(), text.left() + 1);
    EXPECT_GE(home.right(), text.left() - 3);
}

TEST_F(FormFocusDrawTest, SelectAllTintsTheSelectedText) {
    Open(0);
    FocusTextFieldAndType(u"abc");
    // Ctrl+A arrives as the control character with code 1.
    ASSERT_TRUE(m_page->FormFieldOnChar(1, IPage::Control));
    const QImage selected = Render();
    const QImage unfocused = RenderUnfocused();

    const QRect inside = kTextField.adjusted(2, 2, -2, -2);
    const QRect text = Ink(unfocused, inside);
    QRect tint;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = selected.pixel(x, y);
            // Counts pixels that are pure white without the focus and bluish with it. Red above
            // 100 shuts out darker pixels such as the frame's, and starting from white shuts out
            // the letters themselves.
            if (unfocused.pixel(x, y) == qRgb(255, 255, 255) && qBlue(pixel) > qRed(pixel) + 40 &&
                qRed(pixel) > 100)
                tint |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(tint.isEmpty());
    EXPECT_LE(tint.left(), text.left() + 1);
    EXPECT_GE(tint.right(), text.right() - 2);
    EXPECT_LE(tint.right(), text.right() + 4) << "the tint ends with the text";
    EXPECT_LE(tint.top(), text.top());
    EXPECT_GE(tint.bottom(), text.bottom());
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
