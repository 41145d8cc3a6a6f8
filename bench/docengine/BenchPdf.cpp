/*
 * Builds synthetic PDFs in two steps: some functions return a page's content stream as text, and
 * the two writers wrap such a stream in a minimal set of PDF objects and save it in the temporary
 * folder. The streams select their font as /F1, which resolves only through the resources the
 * writers add. Writing under a name already used replaces the earlier file.
 */
#include "BenchPdf.h"

#include <QDir>
#include <cstdio>
#include <fstream>
#include <vector>

#include "PdfFixture.h"

namespace Kestrix::PDF::Pdfium::Bench {

std::string WriteOnePagePdf(const std::string& name, const std::string& content) {
    // The references inside the bodies count from 1 in vector order: the font is object 3, the
    // page 4, its content 5. Moving an entry means renumbering them.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
        ">> >> /Contents 5 0 R >>",
        Folvex::Test::PdfStream(content)};
    const std::string pdf = Folvex::Test::PdfFile(objects);
    const std::string path = QDir::temp().filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << pdf;
    return path;
}

std::string WriteLongPdf(const std::string& name, int pages, const std::string& content) {
    std::string kids;
    // Each page is followed by its own content after the four shared objects, so page index 99 is
    // object 203 with content 204. The loop below must push them in that order.
    for (int page = 0; page < pages; ++page) kids += std::to_string(5 + 2 * page) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "<< /Font << /F1 3 0 R >> >>"};
    for (int page = 0; page < pages; ++page) {
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 4 0 R "
            "/Contents " +
            std::to_string(6 + 2 * page) + " 0 R >>");
        objects.push_back(Folvex::Test::PdfStream(content));
    }
    const std::string path = QDir::temp().filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Folvex::Test::PdfFile(objects);
    return path;
}

std::string ContentsPage(int lines, int dotsPerLine) {
    std::string content = "q 1 0 0 -1 0 792 cm BT /F1 10 Tf\n";
    char op[96];
    for (int line = 0; line < lines; ++line) {
        const double y = 60 + 15 * line;
        // The outer matrix makes y run downwards, and the -1 here turns the glyphs upright again.
        // Line index 19 has y = 345, a baseline 447 points above the page's bottom.
        std::snprintf(op, sizeof op,
                      "1 0 0 -1 72 %.8f Tm [(Chapter %d. A title ) -91.1 (here)] TJ\n", y,
                      line + 1);
        content += op;
        for (int dot = 0; dot < dotsPerLine; ++dot) {
            std::snprintf(op, sizeof op, "1 0 0 -1 %.8f %.8f Tm [(.)] TJ\n", 180.516 + 3 * dot, y);
            content += op;
        }
        std::snprintf(op, sizeof op, "1 0 0 -1 %.8f %.8f Tm [(%d)] TJ\n", 184.0 + 3 * dotsPerLine,
                      y, line + 2);
        content += op;
    }
    return content + "ET Q\n";
}

std::string LineOfParts(int parts) {
    // Each "i" of Helvetica at 6 points is 1.332 points wide.
    std::string content = "BT /F1 6 Tf\n";
    char op[64];
    for (int part = 0; part < parts; ++part) {
        std::snprintf(op, sizeof op, "1 0 0 1 %.3f 400 Tm (i) Tj\n", 20 + 0.5 * part);
        content += op;
    }
    return content + "ET\n";
}

std::string HeavyPage(std::size_t bytes) {
    std::string figure = "q 0 0 0.6 rg\n";
    char op[64];
    const std::string contents = ContentsPage(45, 100);
    for (int i = 0; figure.size() + contents.size() < bytes; ++i) {
        // Wrapping after 900 columns and 100 rows keeps the figure between y = 10 and 59.9, below
        // the last contents baseline at 72.
        std::snprintf(op, sizeof op, "%.3f %.3f 0.4 0.4 re f\n", 72 + 0.5 * (i % 900),
                      10 + 0.5 * ((i / 900) % 100));
        figure += op;
    }
    return figure + "Q\n" + contents;
}

std::string DenseTextPage(int lines, int perLine) {
    std::string content = "BT /F1 1 Tf\n";
    char op[64];
    for (int line = 0; line < lines; ++line) {
        std::snprintf(op, sizeof op, "1 0 0 1 5 %.1f Tm\n", 790 - 1.2 * line);
        content += op;
        for (int show = 0; show < perLine; ++show) content += "[(word) -250 (x)] TJ\n";
    }
    return content + "ET\n";
}

std::string ManyShows(int count) {
    std::string content = "BT /F1 1 Tf 1 0 0 1 10 780 Tm 1 TL\n";
    // The remainder is 0 at i = 0 too, so the first row already moves down by the leading, from
    // 780 to 779.
    for (int i = 0; i < count; ++i) content += i % 500 ? "(x) Tj\n" : "T* (x) Tj\n";
    return content + "ET\n";
}

}  // namespace Kestrix::PDF::Pdfium::Bench
