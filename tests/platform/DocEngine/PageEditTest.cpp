/*
 * Tests adding, deleting and importing whole pages. The checks compare page counts and sizes in
 * memory, the page texts that mutool reads from a saved copy, and rendered pixels for pages made
 * from a picture. Numbered source pages make the order after an import readable at a glance, also
 * when a document is imported into itself. Refused calls are followed by a look at the page count,
 * because an operation that throws must leave the document as it was.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "PdfFixtures.h"
#include "bitmaputils/BitmapUtils.h"
#include "docengine/PageImporter.h"
#include "docengine/PageRenderer.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class PageEditTest : public EngineTest {
protected:
    // Saving in the middle of a test must leave the document usable: callers go on importing into
    // it and save again under another name. The texts come from the file, so they show what was
    // written and not what is held in memory.
    std::vector<std::string> SavedTexts(IDocument& document, const std::string& name) {
        const std::string path = Path(name);
        document.Save(ioPath(path), 0);
        return PageTextsWithMutool(path);
    }

    // These numbers are the ones printed on the pages and start at 1, whereas import lists start
    // at 0: importing {3, 0} brings Page 4 and Page 1.
    static std::vector<std::string> Texts(std::initializer_list<int> numbers) {
        std::vector<std::string> texts;
        for (int n : numbers) texts.push_back("Page " + std::to_string(n));
        return texts;
    }
};

TEST_F(PageEditTest, BlankPagesAndDeletion) {
    PdfDocument document;
    document.InsertBlankPage(0, 595, 842);
    EXPECT_EQ(document.GetPageCount(), 1);
    EXPECT_DOUBLE_EQ(document.GetPage(0)->GetSize().width, 595);
    EXPECT_DOUBLE_EQ(document.GetPage(0)->GetSize().height, 842);
    document.InsertBlankPage(1, 100, 200);
    // An index equal to the page count appends and index 0 puts the page in front, so the widths
    // now read 300, 595, 100.
    document.InsertBlankPage(0, 300, 300);
    EXPECT_EQ(document.GetPageCount(), 3);
    EXPECT_DOUBLE_EQ(document.GetPage(0)->GetSize().width, 300);
    EXPECT_DOUBLE_EQ(document.GetPage(2)->GetSize().width, 100);

    document.DeletePage(0);
    EXPECT_EQ(document.GetPageCount(), 2);
    EXPECT_DOUBLE_EQ(document.GetPage(0)->GetSize().width, 595);

    // With two pages left, 2 would still be a valid place to insert but 3 is not, and there is no
    // page 2 to delete. A page without width is refused as well.
    EXPECT_THROW(document.InsertBlankPage(3, 10, 10), Kestrix::Exception);
    EXPECT_THROW(document.InsertBlankPage(0, 0, 10), Kestrix::Exception);
    EXPECT_THROW(document.DeletePage(2), Kestrix::Exception);
    EXPECT_EQ(document.GetPageCount(), 2);
}

// A page tree that claims 2^31-1 pages (it holds three) cannot count one more: MuPDF's count
// would wrap and the document show no page. Each way of adding pages refuses, and the pages
// that are there stay and save.
TEST_F(PageEditTest, AddingToAPageTreeThatClaimsAllItCanCountIsRefused) {
    // The padding in the catalog makes room, so the objects after it keep their offsets.
    std::string pdf = MakePdf(NumberedPages(3), std::string(9, ' '));
    const std::size_t count = pdf.find("/Count 3");
    ASSERT_NE(count, std::string::npos);
    // The new claim has 17 characters, 9 more than the 8 it replaces; the erase below takes those
    // 9 out of the padding.
    pdf.replace(count, 8, "/Count 2147483647");
    pdf.erase(pdf.find(std::string(9, ' ')), 9);
    const std::string path = Path("overcounted.pdf");
    WriteFile(path, pdf);
    PdfDocument document{ioPath(path), ""};
    // The count covers the pages that can be reached, so the claim does not show here. It still
    // stands in the tree, where adding a page would have to raise it.
    ASSERT_EQ(document.GetPageCount(), 3);
    PdfDocument other{ioPath(WritePdf("other.pdf", NumberedPages(1))), ""};
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::shared_ptr<IBitmap> bitmap = Util::CreateBitmapFromQImage(picture);

    EXPECT_THROW(document.InsertBlankPage(0, 100, 100), Kestrix::Exception);
    EXPECT_THROW(document.InsertImagePage(3, 4, 4, bitmap), Kestrix::Exception);
    EXPECT_THROW(CreatePageImporter()->ImportPages(other, document, {0}, 1), Kestrix::Exception);
    EXPECT_THROW(CreatePageImporter()->ImportPages(document, document, {0}, 0), Kestrix::Exception);
    EXPECT_EQ(document.GetPageCount(), 3);
    // mutool would walk the pages the tree claims; qpdf's page list holds those it has.
    const std::string saved = Path("saved.pdf");
    document.Save(ioPath(saved), 0);
    const std::string pages = RunTool("qpdf", {"--json", "--json-key=pages", saved}).output;
    // Positions start at 1, so 3 present and 4 absent means exactly three pages.
    EXPECT_NE(pages.find("\"pageposfrom1\": 3"), std::string::npos);
    EXPECT_EQ(pages.find("\"pageposfrom1\": 4"), std::string::npos);
}

TEST_F(PageEditTest, ImportCopiesListedPagesInOrderBetweenDocuments) {
    PdfDocument source{ioPath(WritePdf("source.pdf", NumberedPages(4))), ""};
    PdfDocument target{ioPath(WritePdf("target.pdf", NumberedPages(2))), ""};
    auto importer = CreatePageImporter();
    // The copies go in before index 1 in the order listed, which turns 1, 2 into 1, 4, 1, 2.
    importer->ImportPages(source, target, {3, 0}, 1);
    EXPECT_EQ(source.GetPageCount(), 4);
    EXPECT_EQ(SavedTexts(target, "imported.pdf"), Texts({1, 4, 1, 2}));

    importer->ImportAllPages(source, target, 0);
    EXPECT_EQ(target.GetPageCount(), 8);
    EXPECT_EQ(SavedTexts(target, "all.pdf"), Texts({1, 2, 3, 4, 1, 4, 1, 2}));
}

TEST_F(PageEditTest, ImportWithinOneDocumentDuplicatesPages) {
    PdfDocument document{ioPath(WritePdf("self.pdf", NumberedPages(3))), ""};
    // Both indexes mean the pages as they stood before the import. Were 0 looked up after the
    // first copy went in front, it would find that copy and give 3, 3, 1, 2, 3.
    CreatePageImporter()->ImportPages(document, document, {2, 0}, 0);
    EXPECT_EQ(SavedTexts(document, "self-out.pdf"), Texts({3, 1, 1, 2, 3}));
    // Index 5 is the end of the document. The five pages present at the call are copied once each,
    // not the copies as they arrive.
    CreatePageImporter()->ImportAllPages(document, document, 5);
    EXPECT_EQ(document.GetPageCount(), 10);
}

TEST_F(PageEditTest, ImportRefusesPagesOrIndexesOutsideTheDocuments) {
    PdfDocument source{ioPath(WritePdf("source.pdf", NumberedPages(2))), ""};
    PdfDocument target;
    auto importer = CreatePageImporter();
    // Page 0 is valid and comes first in the list, yet the target must still be empty at the end:
    // one bad index refuses the whole import.
    EXPECT_THROW(importer->ImportPages(source, target, {0, 2}, 0), Kestrix::Exception);
    EXPECT_THROW(importer->ImportPages(source, target, {0}, 1), Kestrix::Exception);
    EXPECT_THROW(importer->ImportPages(source, target, {0}, -1), Kestrix::Exception);
    EXPECT_EQ(target.GetPageCount(), 0);
    EXPECT_NO_THROW(importer->ImportPages(source, target, {}, 0));
}

TEST_F(PageEditTest, ImportCarriesAnnotationsAndLinksFollowCopiedPages) {
    auto pages = NumberedPages(3);
    // The first link leads to the second page and the next one to the third. Only the first two
    // pages are imported, so the second link goes and the others move up: the web link to index 1,
    // the square to index 2.
    pages[0].annotations = "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [" +
                           std::to_string(PageObjectNumber(1)) +
                           " 0 R /XYZ 10 20 0] >>"
                           "<< /Type /Annot /Subtype /Link /Rect [60 0 110 50] /Dest [" +
                           std::to_string(PageObjectNumber(2)) +
                           " 0 R /Fit] >>"
                           "<< /Type /Annot /Subtype /Link /Rect [0 60 50 110] /A << /S /URI /URI "
                           "(https://a.example/) >> >>"
                           "<< /Type /Annot /Subtype /Square /Rect [200 200 300 300] /C [1 0 0] >>";
    PdfDocument source{ioPath(WritePdf("links.pdf", pages)), ""};
    PdfDocument target;
    CreatePageImporter()->ImportPages(source, target, {0, 1}, 0);

    auto annotations = target.GetPage(0)->GetAnnotations();
    ASSERT_EQ(annotations.size(), 3u) << "the link into a page left behind is dropped";
    auto* toCopy = dynamic_cast<ILinkAnnotation*>(annotations[0].get());
    ASSERT_NE(toCopy, nullptr);
    EXPECT_EQ(toCopy->GetActionKind(), ILinkAnnotation::Destination);
    EXPECT_EQ(toCopy->GetDestination().page, 1);
    auto* uri = dynamic_cast<ILinkAnnotation*>(annotations[1].get());
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(uri->GetUri(), "https://a.example/");
    EXPECT_EQ(annotations[2]->GetSubtype(), IAnnotation::Square);

    // The saved copy holds two pages only: no link dragged the source's page tree along.
    const std::string saved = Path("copy.pdf");
    target.Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_EQ(PageTextsWithMutool(saved), Texts({1, 2}));
    PdfDocument reopened{ioPath(saved), ""};
    EXPECT_EQ(reopened.GetPage(0)->GetAnnotations().size(), 3u);
}

TEST_F(PageEditTest, PicturePagesShowTheBitmapOverTheWholePage) {
    struct Case {
        const char* name;
        QImage::Format format;
        QColor colour;
    };
    const Case cases[] = {
        {"opaque", QImage::Format_RGB32, QColor(200, 30, 60)},
        {"straight alpha", QImage::Format_ARGB32, QColor(0, 0, 255, 255)},
        {"gray", QImage::Format_Grayscale8, QColor(90, 90, 90)},
    };
    for (const Case& c : cases) {
        QImage picture(40, 20, c.format);
        picture.fill(c.colour);
        // One pixel of the picture is one point of the page and one pixel of the rendering, so
        // this corner must show at (0, 0). Drawn upside down it would land at (0, 19).
        picture.setPixelColor(0, 0, Qt::black);  // top-left corner
        auto bitmap = Util::CreateBitmapFromQImage(picture);
        ASSERT_NE(bitmap, nullptr) << c.name;
        PdfDocument document;
        document.InsertImagePage(0, 40, 20, std::shared_ptr<IBitmap>(std::move(bitmap)));
        ASSERT_EQ(document.GetPageCount(), 1) << c.name;
        EXPECT_DOUBLE_EQ(document.GetPage(0)->GetSize().width, 40) << c.name;

        const QImage shown = RenderPage(*document.GetPage(0), 40, 20);
        const QColor centre = shown.pixelColor(20, 10);
        EXPECT_NEAR(centre.red(), c.colour.red(), 2) << c.name;
        EXPECT_NEAR(centre.green(), c.colour.green(), 2) << c.name;
        EXPECT_NEAR(centre.blue(), c.colour.blue(), 2) << c.name;
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black)) << c.name << ": upside down";
    }
}

TEST_F(PageEditTest, TransparentPicturePixelsLetThePageShowThrough) {
    QImage picture(10, 10, QImage::Format_ARGB32);
    // The fill is red with an alpha of 0: a page that lost the alpha would come out red instead of
    // white.
    picture.fill(QColor(255, 0, 0, 0));
    PdfDocument document;
    auto bitmap = Util::CreateBitmapFromQImage(picture);
    document.InsertImagePage(0, 10, 10, std::shared_ptr<IBitmap>(std::move(bitmap)));
    const QImage shown = RenderPage(*document.GetPage(0), 10, 10);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
