/*
 * Builds small PDFs from page descriptions, reads and draws them with mutool, and draws them with
 * the engine for comparison. MakePdf works out the object numbers first and then appends the
 * objects in that same order, since references are written before their targets exist. EngineTest
 * gives each test a temporary folder and a started engine.
 */
#include "PdfFixtures.h"

#include <sstream>

#include "docengine/PageRenderer.h"
#include "docengine/PdfiumInitializer.h"

namespace Kestrix::PDF::Pdfium::Test {

namespace {

// Writes one page dictionary. Each entry of annotationObjects takes the next free number from
// nextObject, which runs on from page to page; MakePdf must append those objects in the same
// order.
std::string PageObject(const PageSpec& page, int parent, int contentNumber, int& nextObject) {
    std::ostringstream out;
    out << "<< /Type /Page /Parent " << parent << " 0 R";
    if (!page.mediaBox.empty()) out << " /MediaBox [" << page.mediaBox << "]";
    if (!page.cropBox.empty()) out << " /CropBox [" << page.cropBox << "]";
    // A rotation of 0 leaves the entry out, so a /Rotate from the page tree can take effect.
    if (page.rotate) out << " /Rotate " << page.rotate;
    out << " /Resources << /Font << /F1 3 0 R " << page.fonts << " >> " << page.resources
        << " >> /Contents " << contentNumber << " 0 R";
    if (!page.annotations.empty() || !page.annotationObjects.empty()) {
        out << " /Annots [" << page.annotations;
        for (std::size_t i = 0; i < page.annotationObjects.size(); ++i)
            out << " " << nextObject++ << " 0 R";
        out << "]";
    }
    out << " >>";
    return out.str();
}

}  // namespace

int PageObjectNumber(int index) {
    // Objects 1 to 3 are taken, and each page is followed by its content: page 0 is object 4 with
    // content 5, page 1 is object 6 with content 7.
    return 4 + 2 * index;
}

std::string MakePdf(const std::vector<PageSpec>& pages, const std::string& catalogExtra,
                    const std::vector<PageTreeBranch>& branches,
                    const std::vector<std::string>& extraObjects) {
    // Object n is stored at index n - 1, so the order of the push_back calls below decides the
    // numbers.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>");
    objects.emplace_back();  // the page tree root, once the branch numbers are known
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Object 2 is the root, the parent of a page that no branch takes.
    std::vector<int> parents(pages.size(), 2);
    // Branches come after the pages, their contents and all annotation objects. Four pages without
    // annotation objects put the first branch at 12.
    int firstBranch = PageObjectNumber(int(pages.size()));
    for (const PageSpec& page : pages) firstBranch += int(page.annotationObjects.size());
    // Here first is the index of the branch's first page. Two branches of two pages, numbered 12
    // and 13, give the parents 12, 12, 13, 13.
    for (std::size_t b = 0, first = 0; b < branches.size(); first += branches[b++].pageCount)
        for (std::size_t i = first; i < first + branches[b].pageCount && i < pages.size(); ++i)
            parents[i] = firstBranch + int(b);

    int nextObject = PageObjectNumber(int(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        objects.push_back(
            PageObject(pages[i], parents[i], PageObjectNumber(int(i)) + 1, nextObject));
        objects.push_back(Folvex::Test::PdfStream(pages[i].content));
    }
    // These follow the last content stream, where nextObject started counting.
    for (const PageSpec& page : pages)
        objects.insert(objects.end(), page.annotationObjects.begin(), page.annotationObjects.end());

    // Lists the pages directly below a node as references, such as "4 0 R 6 0 R " for the first
    // two.
    const auto kidsOf = [&](int parent) {
        std::string kids;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (parents[i] == parent) kids += std::to_string(PageObjectNumber(int(i))) + " 0 R ";
        return kids;
    };
    std::string rootKids = kidsOf(2);
    for (std::size_t b = 0; b < branches.size(); ++b) {
        const int number = firstBranch + int(b);
        rootKids += std::to_string(number) + " 0 R ";
        objects.push_back("<< /Type /Pages /Parent 2 0 R /Kids [" + kidsOf(number) + "] /Count " +
                          std::to_string(branches[b].pageCount) + " " + branches[b].entries +
                          " >>");
    }
    objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
    // The root's /Count is the number of pages in the whole tree, not of its direct kids.
    objects[1] =
        "<< /Type /Pages /Kids [" + rootKids + "] /Count " + std::to_string(pages.size()) + " >>";

    return Folvex::Test::PdfFile(objects);
}

std::vector<PageSpec> NumberedPages(int count) {
    std::vector<PageSpec> pages(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        pages[std::size_t(i)].content =
            "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET";
    return pages;
}

std::vector<std::string> PageTextsWithMutool(const std::string& pdf) {
    std::vector<std::string> texts = Folvex::Test::PageTexts(pdf);
    // mutool separates blocks with blank lines; only the lines matter here.
    for (std::string& text : texts)
        for (std::size_t blank; (blank = text.find("\n\n")) != std::string::npos;)
            text.erase(blank, 1);
    return texts;
}

QImage RenderWithMutool(const std::string& pdf, int page, const std::string& workFolder) {
    const std::string png = workFolder + "/mutool-render.png";
    RunTool("mutool", {"draw", "-q", "-r", "72", "-o", png, pdf, std::to_string(page)});
    // The picture is loaded here, so a later call can write to the same file name. A file that
    // can't be read gives a null image.
    return QImage(QString::fromStdString(png));
}

QImage RenderPage(IPage& page, int width, int height, bool print) {
    QImage image(width, height, QImage::Format_RGB32);
    // The bitmap draws straight into the image's memory, so it must not outlive the image. RGB32
    // pixels lie in memory as blue, green, red and an unused byte on little-endian machines, which
    // is the Bgrx layout.
    auto bitmap =
        CreateBitmap(width, height, IBitmap::Bgrx, image.bits(), int(image.bytesPerLine()));
    if (!bitmap) return {};
    // The image's memory starts out uninitialised, and a page doesn't paint its own paper.
    bitmap->FillRect(0, 0, width, height, 0xFFFFFFFF);
    if (CreatePageRenderer()->Render(page, *bitmap, print) != IPageRenderer::Done) return {};
    return image;
}

void EngineTest::SetUp() {
    // A fatal failure here keeps the test body from running without a folder.
    ASSERT_TRUE(m_folder.isValid());
    PdfiumInitializer::Instance().InitLibrary();
}

void EngineTest::TearDown() {
    // Pairs with InitLibrary in SetUp, once for each test.
    PdfiumInitializer::Instance().Uninitialize();
}

std::string EngineTest::Path(const std::string& name) const {
    return m_folder.filePath(QString::fromStdString(name)).toStdString();
}

// Takes no branches or extra objects; a test that needs them calls MakePdf and WriteFile itself.
std::string EngineTest::WritePdf(const std::string& name, const std::vector<PageSpec>& pages,
                                 const std::string& catalogExtra) {
    const std::string path = Path(name);
    WriteFile(path, MakePdf(pages, catalogExtra));
    return path;
}

}  // namespace Kestrix::PDF::Pdfium::Test
