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

// Signs PDF files with pdfsig, as a user would, from an NSS database of its own in `folder`
// that holds one self-signed certificate.
class TestSigner {
public:
    explicit TestSigner(const std::string& folder);
    bool ready() const { return m_ready; }
    // `password` opens an encrypted input.
    bool Sign(const std::string& input, const std::string& output,
              const std::string& password = {}) const;
    // pdfsig's verdict on each signature of the file, such as "Signature is Valid.".
    std::vector<std::string> Verdicts(const std::string& pdfPath,
                                      const std::string& password = {}) const;

private:
    std::string m_database;
    bool m_ready = false;
};

}  // namespace Folvex::Test
