/*
 * Builds small PDF files in memory and moves whole files between disk and strings. BuildPdf
 * reserves object numbers, fills in the object bodies and lets the writer join them with a
 * cross-reference table and trailer. Page texts and URIs go into PDF literal strings without
 * escaping, so they must hold balanced parentheses and no backslashes.
 */
#include "PdfFixture.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace Folvex::Test {

namespace {
// Writes up to ten significant digits without trailing zeros, so 612.0 becomes "612". PDF numbers
// have no exponent form, so values of 1e10 and more, or nonzero ones below 0.0001, do not belong
// here.
std::string Number(double value) {
    std::ostringstream out;
    out << std::setprecision(10) << value;
    return out.str();
}

class PdfWriter {
public:
    // Object numbers are handed out first, so that objects can refer to later ones.
    int Reserve() {
        // The number is the size after appending, so numbering starts at 1; object 0 is reserved
        // for the free list.
        m_bodies.emplace_back();
        return static_cast<int>(m_bodies.size());
    }

    // Throws for a number that was not reserved. A reserved object that is not set is written with
    // an empty body.
    void Set(int id, std::string body) { m_bodies.at(id - 1) = std::move(body); }

    std::string Finish(int rootId) const {
        // The comment line of bytes above 127 tells other programs that the file is binary.
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            // Taken before the object is appended, so the offset points at its "n 0 obj" line.
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + m_bodies[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        // One entry more than there are objects, because entry 0 is the head of the free list.
        out += "xref\n0 " + std::to_string(m_bodies.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            std::ostringstream line;
            // An entry must be exactly 20 bytes, since readers compute its position: 10 + 1 + 5 +
            // 1 + 1 characters and a two-byte line end, here a space and a newline.
            line << std::setw(10) << std::setfill('0') << offset << " 00000 n \n";
            out += line.str();
        }
        out += "trailer\n<< /Size " + std::to_string(m_bodies.size() + 1) + " /Root " +
               std::to_string(rootId) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    // The body of object n is at index n - 1.
    std::vector<std::string> m_bodies;
};

std::string Stream(const std::string& data) {
    // The length covers the data alone, not the newline before "endstream".
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The box comes first so that text is painted over it. Its fill colour stays in force, so text on
// such a page is blue too unless later operators change it.
std::string Content(const FixturePage& page) {
    std::string content;
    if (page.blueBox.size() == 4)
        content += "0 0 1 rg " + Number(page.blueBox[0]) + " " + Number(page.blueBox[1]) + " " +
                   Number(page.blueBox[2]) + " " + Number(page.blueBox[3]) + " re f\n";
    if (!page.text.empty())
        content += "BT /F1 24 Tf " + Number(page.left + 72) + " " +
                   Number(page.bottom + page.height - 100) + " Td (" + page.text + ") Tj ET\n";
    return content + page.content;
}

std::string RectOf(double l, double b, double r, double t) {
    return "[" + Number(l) + " " + Number(b) + " " + Number(r) + " " + Number(t) + "]";
}
}  // namespace

std::string BuildPdf(const std::vector<FixturePage>& pages) {
    PdfWriter pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int font = pdf.Reserve();
    std::vector<int> pageIds;
    // Every page gets its number before any link is written, so a link on the first page can name
    // the last one.
    for (size_t i = 0; i < pages.size(); ++i) pageIds.push_back(pdf.Reserve());

    for (size_t i = 0; i < pages.size(); ++i) {
        const FixturePage& page = pages[i];
        const int content = pdf.Reserve();
        pdf.Set(content, Stream(Content(page)));
        std::string annots;
        for (const FixtureLink& link : page.links) {
            const int id = pdf.Reserve();
            // An empty URI selects the destination form; targetPage must then be a valid index, as
            // at() throws for the default -1.
            std::string action = link.uri.empty()
                                     ? "/Dest [" + std::to_string(pageIds.at(link.targetPage)) +
                                           " 0 R /XYZ " + Number(link.x) + " " + Number(link.y) +
                                           " " + Number(link.zoom) + "]"
                                     : "/A << /S /URI /URI (" + link.uri + ") >>";
            pdf.Set(id, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect " +
                            RectOf(link.left, link.bottom, link.right, link.top) + " " + action +
                            " >>");
            annots += std::to_string(id) + " 0 R ";
        }
        // Later entries of the annotation list lie on top, so the square has to follow the links.
        if (page.squareOverLinks) {
            const int id = pdf.Reserve();
            pdf.Set(id, "<< /Type /Annot /Subtype /Square /Rect " +
                            RectOf(page.left, page.bottom, page.left + page.width,
                                   page.bottom + page.height) +
                            " >>");
            annots += std::to_string(id) + " 0 R ";
        }
        pdf.Set(
            pageIds[i],
            "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox " +
                RectOf(page.left, page.bottom, page.left + page.width, page.bottom + page.height) +
                " /Rotate " + std::to_string(page.rotate) + " /Resources << /Font << /F1 " +
                std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R" +
                (annots.empty() ? "" : " /Annots [" + annots + "]") + " >>");
    }
    std::string kids;
    for (int id : pageIds) kids += std::to_string(id) + " 0 R ";
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageIds.size()) +
                      " >>");
    pdf.Set(font,
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.Finish(catalog);
}

std::vector<FixturePage> NumberedPages(int count) {
    std::vector<FixturePage> pages(count);
    for (int i = 0; i < count; ++i) pages[i].text = "Page " + std::to_string(i + 1);
    return pages;
}

std::vector<FixturePage> TextHeavyPages(int count) {
    std::vector<FixturePage> pages = NumberedPages(count);
    for (FixturePage& page : pages) {
        page.content = "BT /F1 10 Tf 12 TL 72 650 Td\n";
        // Each T* moves down 12 units, so the 45 lines run from y = 650 to 650 - 44 * 12 = 122.
        for (int line = 0; line < 45; ++line)
            page.content += "(Lorem ipsum dolor sit amet, consectetur adipiscing elit, line " +
                            std::to_string(line) + " sed do eiusmod tempor.) Tj T*\n";
        page.content += "ET\n";
    }
    return pages;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace Folvex::Test
