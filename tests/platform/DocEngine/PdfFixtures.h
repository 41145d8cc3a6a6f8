#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PdfFixture.h"
#include "Tools.h"
#include "docengine/IPage.h"

namespace Kestrix::PDF::Pdfium::Test {

// One page of a hand-made PDF. Boxes are "x0 y0 x1 y1"; empty strings leave the entry out
// (a page without a MediaBox needs one inherited from the page tree).
struct PageSpec {
    std::string mediaBox = "0 0 612 792";
    std::string cropBox;
    int rotate = 0;
    std::string content;      // content stream; may use /F1 (Helvetica)
    std::string resources;    // more /Resources entries, e.g. "/XObject << /Im0 6 0 R >>"
    std::string fonts;        // more fonts, e.g. "/F2 7 0 R"
    std::string annotations;  // array body, e.g. "<< /Type /Annot ... >>"
    std::vector<std::string> annotationObjects;  // annotations as objects of their own
};

// An intermediate node of the page tree: the next `pageCount` pages hang below it and inherit
// its `entries` (e.g. "/Rotate 90").
struct PageTreeBranch {
    std::size_t pageCount = 0;
    std::string entries;
};

// A PDF whose objects are laid out with a correct cross-reference table. Object 1 is the
// catalog, 2 the page tree, 3 the Helvetica font, and then page, content pairs in page order.
// Pages hang below the branches in order, the pages no branch takes below the root.
// `extraObjects` come last; without annotation objects and branches the first of them is
// PageObjectNumber(pages.size()).
std::string MakePdf(const std::vector<PageSpec>& pages, const std::string& catalogExtra = "",
                    const std::vector<PageTreeBranch>& branches = {},
                    const std::vector<std::string>& extraObjects = {});

// Object number of page `index` (0-based) in a file made by MakePdf.
int PageObjectNumber(int index);

// Pages that each print their number ("Page 1", "Page 2", ...) near the top left.
std::vector<PageSpec> NumberedPages(int count);

using Folvex::Test::ReadFile;
using Folvex::Test::RunTool;
using Folvex::Test::ToolResult;
using Folvex::Test::WriteFile;

// Page texts of a file as mutool extracts them, one entry per page: lines without blank ones.
std::vector<std::string> PageTextsWithMutool(const std::string& pdf);

// Renders one page (1-based) with mutool at 72 dpi.
QImage RenderWithMutool(const std::string& pdf, int page, const std::string& workFolder);

// Draws the page onto a white RGB32 image the way the program's views do.
QImage RenderPage(IPage& page, int width, int height, bool print = false);

// A temporary folder and an initialised engine for the test's thread.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const;
    // Writes MakePdf(pages) under `name` and returns its path.
    std::string WritePdf(const std::string& name, const std::vector<PageSpec>& pages,
                         const std::string& catalogExtra = "");

    QTemporaryDir m_folder;
};

}  // namespace Kestrix::PDF::Pdfium::Test
