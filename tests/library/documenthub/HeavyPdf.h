/*
 * Writes a whole PDF as one string without a PDF library: the objects are gathered as text in a
 * vector, then laid out behind each other with a cross-reference table of their byte offsets. The
 * object at index i has number i + 1, so objects.size() right after a push_back is the number of
 * the object just added, and the references are built on that. Text may be added to an object
 * later, but inserting or removing one would shift the numbers behind it.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Folvex::Test {

// A small file whose pages are slow to draw: each page draws a form that draws `fanout` copies
// of the form one level down, `levels` deep, so that one page fills fanout^levels squares.
// 30 and 4 take seconds to render; 20 and 4 well under one. With `controls` the first page also
// shows the line "Select this line" (72 700 to about 260 716), a text field (72 500 300 530) and
// a link to the last page (72 400 300 430).
inline std::string BuildHeavyPdf(int pages, int fanout, int levels, bool controls = false) {
    // Object 1 is the catalog. Object 2, the page tree, stays empty until the numbers of the pages
    // are known.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    const auto stream = [](const std::string& data, const std::string& entries) {
        return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" +
               data + "\nendstream";
    };
    std::string squares;
    // The remainders keep each square inside the form's 64 by 64 box: a corner lies at 59 at most,
    // and 59 + 3 is 62.
    for (int i = 0; i < fanout; ++i)
        squares += std::to_string(i * 7 % 60) + " " + std::to_string(i * 13 % 60) + " 3 3 re f ";
    objects.push_back(stream(squares, "/Type /XObject /Subtype /Form /BBox [0 0 64 64]"));
    for (int level = 1; level < levels; ++level) {
        std::string copies;
        for (int i = 0; i < fanout; ++i)
            copies += "q 0.9 0 0 0.9 " + std::to_string(i * 17 % 40) + " " +
                      std::to_string(i * 29 % 40) + " cm /X Do Q ";
        // The size is read before the push, so /X names the form one level down: the squares are
        // object 3, and the first form of copies is object 4 and draws 3.
        objects.push_back(stream(copies,
                                 "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources "
                                 "<< /XObject << /X " +
                                     std::to_string(objects.size()) + " 0 R >> >>"));
    }
    const std::string top = std::to_string(objects.size());
    std::string kids;
    std::vector<std::size_t> pageObjects;
    for (int page = 0; page < pages; ++page) {
        const bool extras = controls && page == 0;
        objects.push_back(
            stream(std::string("q 3 0 0 3 0 0 cm /X Do Q") +
                       (extras ? " BT /F1 24 Tf 72 700 Td (Select this line) Tj ET" : ""),
                   ""));
        // The dictionary is left without its closing brackets, so that /Annots can still be
        // appended to the first page.
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << "
            "/XObject << /X " +
            top +
            " 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
            "/Helvetica >> >> >> /Contents " +
            std::to_string(objects.size()) + " 0 R");
        pageObjects.push_back(objects.size());
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    if (controls) {
        // Controls need at least one page, as front() and back() of an empty vector are undefined.
        const std::string first = std::to_string(pageObjects.front()) + " 0 R";
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /P " + first +
                          " /Rect [72 500 300 530] /DA (/Helv 12 Tf 0 g) >>");
        const std::string field = std::to_string(objects.size());
        objects.push_back(
            "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [72 400 300 430] "
            "/Dest [" +
            std::to_string(pageObjects.back()) + " 0 R /XYZ 0 792 0] >>");
        objects[pageObjects.front() - 1] +=
            " /Annots [" + field + " 0 R " + std::to_string(objects.size()) + " 0 R]";
        objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + field +
                     " 0 R] /DA (/Helv 12 Tf 0 g) >> >>";
    }
    for (std::size_t object : pageObjects) objects[object - 1] += " >>";

    std::string pdf = "%PDF-1.7\n";
    std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // An entry must be exactly 20 bytes, with the blank before the line break. The first
        // offset is 9, the length of the header line.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    return pdf + xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

}  // namespace Folvex::Test
