#pragma once

#include <cstddef>
#include <string>

namespace Kestrix::PDF::Pdfium::Bench {

// Writes a one-page PDF (612 x 792 points) whose content may use /F1 (Helvetica) and answers
// its path in the system's temporary folder.
std::string WriteOnePagePdf(const std::string& name, const std::string& content);

// Writes a PDF of `pages` pages (612 x 792 points) that share one resources dictionary, each
// drawn by `content` (which may use /F1, Helvetica), and answers its path.
std::string WriteLongPdf(const std::string& name, int pages, const std::string& content);

// Content of a table of contents set the way Apache FOP sets it: per line the title in one
// operator, then a dot leader of one operator per dot, then the page number, each placed with
// its own text matrix in a flipped coordinate system.
std::string ContentsPage(int lines, int dotsPerLine);

// Content of one line made of `parts` show operators of one glyph each, placed one after the
// other.
std::string LineOfParts(int parts);

// Content of about `bytes` bytes: the contents page above (45 lines of 100 dots) over a figure
// of small filled rectangles at the foot of the page, as a page with a detailed drawing has.
std::string HeavyPage(std::size_t bytes);

// Content of a page dense with small text: `lines` lines 1.2 points apart, each placed by its own
// text matrix and made of `perLine` show operators of a word and a letter, in Helvetica at 1 pt.
std::string DenseTextPage(int lines, int perLine);

// Content of `count` show operators of one glyph each, in rows down the page.
std::string ManyShows(int count);

}  // namespace Kestrix::PDF::Pdfium::Bench
