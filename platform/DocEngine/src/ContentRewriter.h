#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Kestrix::PDF::Pdfium {

// One operator of a content stream to replace, found by its position among the operators of
// its kind: show operators (Tj, TJ, ', ") or image operators (Do of an image, BI ... EI).
struct OperatorEdit {
    enum Kind { Show, Image } kind = Show;
    int ordinal = 0;
    std::string keyword;      // what must stand there: "Tj", "TJ", "'", "\"", "Do" or "BI"
    std::string bytes;        // the string operand Tj, ' and " must have
    std::string replacement;  // operators put in its place
};

// Whether the content draws the XObject resource of that name.
bool DrawsXObject(const std::string& content, const std::string& name);

// A number as content operators write it: no exponent, no trailing zeros.
std::string PdfNumber(double value);

// How many operators of each kind the content is known to hold.
struct OperatorCounts {
    int shows = 0;
    int images = 0;
};

// The content with the operator and its operands replaced; every other byte stays as it was.
// Nothing when the content does not hold the operator the edit names, or when it counts other
// operators than `expected` (a content read differently from how it was drawn is not touched).
// `isImage` tells whether an XObject resource name is an image.
std::optional<std::string> RewriteContent(const std::string& content, const OperatorEdit& edit,
                                          const OperatorCounts& expected,
                                          const std::function<bool(const std::string&)>& isImage);

}  // namespace Kestrix::PDF::Pdfium
