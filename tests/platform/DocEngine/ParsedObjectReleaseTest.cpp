/*
 * Checks that ReleaseParsedObjects can be called on an open document without changing what it
 * shows or saves. Each test reads or changes pages, releases, and then asks for the pages anew,
 * because the release has to be invisible to later calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class ParsedObjectReleaseTest : public EngineTest {
protected:
    // Reads from symbol 0 to the last one, so "Page 1" is asked for as 0 to 5. The page needs some
    // text, or the end would lie before the start.
    static std::u16string PageText(IDocument& document, int index) {
        const auto text = document.GetPage(index)->GetTextObject();
        return text->GetText(0, text->GetSymbolCount() - 1);
    }
};

// An unchanged document reads its objects again from its file: texts and pictures stay.
TEST_F(ParsedObjectReleaseTest, UnchangedDocumentReadsTheSameAfterwards) {
    PdfDocument document{ioPath(WritePdf("plain.pdf", NumberedPages(3))), ""};
    const QImage before = RenderPage(*document.GetPage(1), 153, 198);
    // The second round releases objects that were loaded again after the first.
    for (int round = 0; round < 2; ++round) {
        document.ReleaseParsedObjects();
        EXPECT_EQ(document.GetPageCount(), 3);
        EXPECT_EQ(PageText(document, 0), u"Page 1");
        EXPECT_EQ(PageText(document, 2), u"Page 3");
        EXPECT_EQ(RenderPage(*document.GetPage(1), 153, 198), before);
    }
}

// What exists only in memory (changes, a document made there) survives a release: dropped, it
// would be read back from the file as it was, or from nowhere.
TEST_F(ParsedObjectReleaseTest, ChangesSurviveAndSave) {
    // The steps run in the order change, release, check, save, so the saved file also shows
    // whether the change outlived the release.
    struct Case {
        const char* name;
        std::function<void(IDocument&)> change;
        std::vector<std::string> savedTexts;
        std::function<void(IDocument&)> check;
    };
    const Case cases[] = {
        {"rotation",
         [](IDocument& d) { d.GetPage(1)->SetRotation(IPage::Rotate90); },
         {"Page 1", "Page 2", "Page 3"},
         [](IDocument& d) { EXPECT_EQ(d.GetPage(1)->GetRotation(), IPage::Rotate90); }},
        {"deletion",
         [](IDocument& d) { d.DeletePage(0); },
         {"Page 2", "Page 3"},
         [](IDocument& d) { EXPECT_EQ(PageText(d, 0), u"Page 2"); }},
        {"blank page",
         [](IDocument& d) { d.InsertBlankPage(1, 100, 200); },
         {"Page 1", "", "Page 2", "Page 3"},
         [](IDocument& d) { EXPECT_DOUBLE_EQ(d.GetPage(1)->GetSize().width, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfDocument document{ioPath(WritePdf(std::string(c.name) + ".pdf", NumberedPages(3))), ""};
        c.change(document);
        document.ReleaseParsedObjects();
        c.check(document);
        const std::string saved = Path(std::string(c.name) + "-saved.pdf");
        document.Save(ioPath(saved), 0);
        EXPECT_EQ(PageTextsWithMutool(saved), c.savedTexts);
    }

    // This document has no file behind it from which the page could be read again.
    PdfDocument made;
    made.InsertBlankPage(0, 300, 400);
    made.ReleaseParsedObjects();
    ASSERT_EQ(made.GetPageCount(), 1);
    EXPECT_DOUBLE_EQ(made.GetPage(0)->GetSize().height, 400);
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
