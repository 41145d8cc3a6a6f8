/*
 * Fills in a form of six fields through clicks, characters and keys on the page and checks the
 * values in the saved file. FocusFormFieldAt chooses the field, and later input goes to that field
 * until the focus moves or is dropped. A callback counts the changes, and mutool reads the saved
 * copy, so the expected values do not rest on what the engine says about itself. Click positions
 * are page points inside the /Rect of the fields below.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// The order matters: the entries become objects 6 to 11, which /Fields lists and which makes
// "agree" object 10 in the mutool checks. Tab and the saved text follow the same order. The flags
// /Ff 1 and 4096 mark the read-only and the multiline field.
const std::vector<std::string> kFields = {
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (ab) /Rect [10 700 210 730] /DA (/Helv "
    "12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (code) /MaxLen 3 /Rect [10 600 210 630] /DA "
    "(/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (fixed) /Ff 1 /V (keep) /Rect [10 500 210 530] "
    "/DA (/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (notes) /Ff 4096 /Rect [10 300 210 400] /DA "
    "(/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [300 600 320 620] "
    "/AP << /N << /Yes 11 0 R /Off 11 0 R >> >> >>",
    "<< /Type /Annot /Subtype /Widget /FT /Ch /T (pick) /Ff 131072 /Opt [(red) (green) (blue)] /V "
    "(red) /Rect [300 700 400 730] /DA (/Helv 12 Tf 0 g) >>",
};

class FormTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PageSpec spec;
        spec.annotationObjects = kFields;
        m_document = std::make_unique<PdfDocument>(
            ioPath(WritePdf("form.pdf", {spec},
                            "/AcroForm << /DA (/Helv 12 Tf 0 g) /Fields [6 0 R 7 0 R 8 0 R 9 0 R "
                            "10 0 R 11 0 R] >>")),
            "");
        m_document->SetCallbackOnFormChange([this] { ++m_changes; });
        m_page = m_document->GetPage(0);
    }

    // Expects each character to be accepted, so a field needs the focus first. Tests that expect a
    // refusal call FormFieldOnChar themselves.
    void Type(const std::u16string& text) {
        for (char16_t c : text) EXPECT_TRUE(m_page->FormFieldOnChar(c, 0));
    }

    // Writes to another file than the opened one and replaces the result of an earlier call, so a
    // test can save several times along the way.
    std::string Save() {
        const std::string saved = Path("filled.pdf");
        m_document->Save(ioPath(saved), 0);
        return saved;
    }

    // The values as the saved file shows them to an independent reader.
    std::string SavedText() { return PageTextsWithMutool(Save()).at(0); }

    std::unique_ptr<PdfDocument> m_document;
    std::shared_ptr<IPage> m_page;
    int m_changes = 0;
};

TEST_F(FormTest, TypingEditsTheFocusedTextField) {
    EXPECT_FALSE(m_page->FormFieldOnChar(u'x', 0)) << "no field has the focus yet";
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 715));
    // The caret starts behind "ab", so this gives "abc". Left and Backspace leave "ac", Home and
    // Delete leave "c", and the last character goes in front of it.
    Type(u"c");
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyLeft, 0));
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyBackspace, 0));  // removes the "b"
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyHome, 0));
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyDelete, 0));  // removes the "a"
    Type(u"\u00c4");
    EXPECT_FALSE(m_page->FormFieldOnKeyUp(IPage::KeyHome, 0));
    // Two characters typed and two removed make four changes; moving the caret does not count.
    EXPECT_EQ(m_changes, 4);
    EXPECT_EQ(SavedText(),
              "\xc3\x84"
              "c\nkeep\nred");
}

// A save over the file reads the document anew from the bytes written: the field being typed
// into keeps the keyboard.
TEST_F(FormTest, TheFocusedFieldKeepsTheKeyboardAcrossASaveOverTheFile) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 715));
    Type(u"c");
    // The page is released before the save, because the document is read anew and the page has to
    // be fetched from it again.
    m_page.reset();
    m_document->Save(m_document->GetPath(), 0);
    m_page = m_document->GetPage(0);
    // No new click comes before this. The letter lands behind the "c", so the caret's place is
    // kept along with the focus.
    Type(u"d");
    EXPECT_EQ(SavedText(), "abcd\nkeep\nred");
}

TEST_F(FormTest, SelectionCopyAndReplace) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 715));
    EXPECT_EQ(m_page->GetFormFieldSelectedText(), u"");
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyLeft, IPage::Shift));
    EXPECT_EQ(m_page->GetFormFieldSelectedText(), u"b");
    // The selected "b" gives way to the new text, which turns "ab" into "aXYZ".
    m_page->ReplaceFormFieldSelection(u"XYZ");
    EXPECT_TRUE(m_page->FormFieldOnChar(1, IPage::Control));  // select all
    EXPECT_EQ(m_page->GetFormFieldSelectedText(), u"aXYZ");
    m_page->ReplaceFormFieldSelection(u"new\nline");  // a single-line field drops line breaks
    EXPECT_EQ(SavedText(), "newline\nkeep\nred");
}

TEST_F(FormTest, FieldRulesAreKept) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 615));  // MaxLen 3
    Type(u"12");
    // The third character still fits; the fourth is refused and leaves the value at "123".
    EXPECT_TRUE(m_page->FormFieldOnChar(u'3', 0));
    EXPECT_FALSE(m_page->FormFieldOnChar(u'4', 0));
    // A read-only field does take the focus, but it turns down characters and editing keys.
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 515));  // read-only
    EXPECT_FALSE(m_page->FormFieldOnChar(u'x', 0));
    EXPECT_FALSE(m_page->FormFieldOnKeyDown(IPage::KeyBackspace, 0));
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 350));  // multiline
    Type(u"a");
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyReturn, 0));
    Type(u"b");
    const int changes = m_changes;
    // Escape drops the focus without undoing anything: the count stays the same and both typed
    // lines are in the saved file.
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyEscape, 0));
    EXPECT_FALSE(m_page->FormFieldOnChar(u'z', 0)) << "the focus is gone";
    EXPECT_EQ(m_changes, changes);
    EXPECT_EQ(SavedText(), "ab\n123\nkeep\na\nb\nred");
}

TEST_F(FormTest, ClicksToggleCheckBoxesAndFieldsStayOutOfThePageText) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(310, 610));
    EXPECT_EQ(m_changes, 1);
    EXPECT_NE(RunTool("mutool", {"show", Save(), "10"}).output.find("/V /Yes"), std::string::npos);
    // The click that focuses a check box also toggles it. The first one set it, this one clears
    // it, and Space sets it again, which makes three changes and ends at /Yes.
    ASSERT_TRUE(m_page->FocusFormFieldAt(310, 610));
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeySpace, 0));
    EXPECT_EQ(m_changes, 3);
    EXPECT_NE(RunTool("mutool", {"show", Save(), "10"}).output.find("/V /Yes"), std::string::npos);
    // The page has no text of its own, so a count above 0 would mean that field values had slipped
    // into it.
    EXPECT_EQ(m_page->GetTextObject()->GetSymbolCount(), 0);
}

TEST_F(FormTest, TabMovesThroughTheFieldsInPageOrder) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(50, 715));  // "name"
    const auto tab = [&](int flags) {
        EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyTab, flags));
    };
    tab(0);
    Type(u"1");  // "code"
    tab(0);
    Type(u"n");  // "notes": the read-only field is passed over
    tab(0);
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeySpace, 0));  // "agree"
    tab(0);
    // Moves the choice from "red" to "green", the second option.
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyDown, 0));  // "pick"
    tab(0);
    Type(u"c");                                              // round to "name"
    for (int back = 0; back < 4; ++back) tab(IPage::Shift);  // pick, agree, notes, code
    // On return the caret stands behind the earlier "1", so the value becomes "12".
    Type(u"2");
    EXPECT_EQ(SavedText(), "abc\n12\nkeep\nn\ngreen");
    EXPECT_NE(RunTool("mutool", {"show", Save(), "10"}).output.find("/V /Yes"), std::string::npos);
}

TEST_F(FormTest, ChoicesAndClicksOutside) {
    ASSERT_TRUE(m_page->FocusFormFieldAt(350, 715));
    // The list does not wrap round: Up is refused at "red", two steps down reach "blue", and a
    // third is refused. Refused keys do not count as changes.
    EXPECT_FALSE(m_page->FormFieldOnKeyDown(IPage::KeyUp, 0)) << "already the first option";
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyDown, 0));
    EXPECT_TRUE(m_page->FormFieldOnKeyDown(IPage::KeyDown, 0));
    EXPECT_FALSE(m_page->FormFieldOnKeyDown(IPage::KeyDown, 0));
    EXPECT_EQ(m_changes, 2);
    // A click where there is no field returns false and takes the focus away, so the next key
    // finds no field and "blue" stays chosen.
    EXPECT_FALSE(m_page->FocusFormFieldAt(500, 100));
    EXPECT_FALSE(m_page->FormFieldOnKeyDown(IPage::KeyUp, 0));
    EXPECT_NE(SavedText().find("blue"), std::string::npos);
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
