/*
 * Tests how TextPageObject settles its font and when it reports pending changes. Text made in the
 * editor gets weight and slant from the words of a style name, while text parsed from a document
 * takes them from the flags of an engine font, played here by FakeFont. Both report the result as
 * the same style words, so the two paths can be compared through GetFontStyle.
 */
#include <docengine/IFont.h>
#include <gtest/gtest.h>

#include "model/TextPageObject.h"

using namespace Kestrix::PDF;

namespace {

// The flags are set independently of the style name, so a case can make the two disagree.
class FakeFont : public Pdfium::IFont {
public:
    FakeFont(std::string family, std::string style, bool bold, bool italic, bool valid)
        : m_family(std::move(family)),
          m_style(std::move(style)),
          m_bold(bold),
          m_italic(italic),
          m_valid(valid) {}
    std::string GetFamilyName() const override { return m_family; }
    std::string GetStyleName() const override { return m_style; }
    bool IsBold() const override { return m_bold; }
    bool IsItalic() const override { return m_italic; }
    bool IsValid() const override { return m_valid; }

private:
    std::string m_family, m_style;
    bool m_bold, m_italic, m_valid;
};

// The default text is not empty, which matters to HasAnyChanges once an object is removed.
TextPageObject editorText(const QString& style, const QString& text = "t") {
    return TextPageObject(QMatrix(), text, "DejaVu Sans", style, 11, Qt::black, PageObject::New);
}

TEST(TextPageObject, StyleWordsChooseWeightAndSlant) {
    const struct {
        const char* style;
        const char* words;
    } cases[] = {{"", ""},
                 {"Bold", "Bold"},
                 {"Italic", "Italic"},
                 {"Oblique", "Italic"},
                 {"BoldOblique", "BoldItalic"},
                 {"bold", ""},
                 {"Bold Italic", "BoldItalic"}};
    // The words are matched with case, so "bold" selects nothing. "Oblique" counts as Italic, and
    // the result is joined without a space whichever way the input was written.
    for (const auto& c : cases) {
        const TextPageObject text = editorText(c.style);
        EXPECT_EQ(text.GetFontStyle(), c.words) << c.style;
        EXPECT_DOUBLE_EQ(text.GetFontPointSize(), 11) << c.style;
    }
}

TEST(TextPageObject, EngineFontFlagsDecideAndTheDefaultFamilyIsSpacedAgain) {
    const struct {
        FakeFont font;
        const char* family;
        const char* words;
    } cases[] = {
        {{"TimesNewRoman", "", false, false, true}, "Times New Roman", ""},
        {{"DejaVuSans", "Bold", false, true, true}, "DejaVuSans", "Italic"},
        {{"", "", true, false, false}, "Times New Roman", "Bold"},
    };
    // In the second case the style name says Bold but the flags say italic only, and the flags
    // win. The third font is invalid and nameless: it falls back to Times New Roman yet keeps its
    // bold flag. Other run-together names, such as DejaVuSans, stay as they are.
    for (const auto& c : cases) {
        const TextPageObject text(QMatrix(), "t", c.font, 14, Qt::red, 3, PageObject::Parsed);
        EXPECT_EQ(text.GetFontFamily(), c.family);
        EXPECT_EQ(text.GetFontStyle(), c.words) << c.family;
        EXPECT_DOUBLE_EQ(text.GetFontPointSize(), 14);
        EXPECT_EQ(text.GetMetadataId(), 3);
        EXPECT_FALSE(text.HasCustomFont());
    }
}

TEST(TextPageObject, ChangesArePendingWhileNewOrLiftedOrHoldingText) {
    TextPageObject empty = editorText("", "");
    TextPageObject filled = editorText("", "x");
    EXPECT_TRUE(empty.HasAnyChanges());
    empty.Remove();
    filled.Remove();
    // A new object without text has nothing left to write once removed, whereas one with text
    // still reports a change.
    EXPECT_FALSE(empty.HasAnyChanges());
    EXPECT_TRUE(filled.HasAnyChanges());  // writing it again is a no-op

    // SetFont takes effect even on a removed object, and it is what turns HasCustomFont on.
    filled.SetFont("DejaVu Serif", "Bold", 20);
    EXPECT_TRUE(filled.HasCustomFont());
    EXPECT_EQ(filled.GetFontStyle(), "Bold");
    EXPECT_DOUBLE_EQ(filled.GetFontPointSize(), 20);
}

}  // namespace
