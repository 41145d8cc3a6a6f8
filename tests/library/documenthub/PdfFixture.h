#pragma once

#include <string>
#include <vector>

namespace Folvex::Test {

// A link annotation: a URI, or a destination in the document (XYZ with left, top, zoom).
struct FixtureLink {
    double left, bottom, right, top;
    std::string uri;
    int targetPage = -1;
    double x = 0;
    double y = 0;
    double zoom = 0;
};

// One page of a hand-built PDF. Coordinates are PDF user space.
struct FixturePage {
    double left = 0;
    double bottom = 0;
    double width = 612;
    double height = 792;
    int rotate = 0;
    std::string text;  // drawn in Helvetica 24 at (left + 72, bottom + height - 100)
    // An optional filled blue box (x, y, width, height) for pixel probes.
    std::vector<double> blueBox;
    std::string content;  // further content-stream operators, appended as they are
    std::vector<FixtureLink> links;
    bool squareOverLinks = false;  // a Square annotation above the links, covering the page
};

// The bytes of a PDF holding the pages, with a correct cross-reference table.
std::string BuildPdf(const std::vector<FixturePage>& pages);
// Pages that print "Page 1", "Page 2", ...
std::vector<FixturePage> NumberedPages(int count);
// Numbered pages that are also filled with lines of running text, like a long report.
std::vector<FixturePage> TextHeavyPages(int count);
bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

}  // namespace Folvex::Test
