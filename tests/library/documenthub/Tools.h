#pragma once

#include <string>
#include <vector>

namespace Folvex::Test {

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output
};

// Runs an installed command-line tool with fixed arguments (no shell).
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments);

// The text of each page as `mutool draw -F txt` extracts it, trimmed.
std::vector<std::string> PageTexts(const std::string& pdfPath);
// `qpdf --check` accepts the file.
bool QpdfAccepts(const std::string& pdfPath);

}  // namespace Folvex::Test
