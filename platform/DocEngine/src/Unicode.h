#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrix::PDF::Pdfium {

// Appends one code point; values outside Unicode become U+FFFD, negative ones nothing.
void AppendUtf16(std::u16string& text, std::int64_t code);
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);
// The code points of UTF-16 text; unpaired surrogates stay as they are.
std::vector<std::uint32_t> CodePoints(const std::u16string& text);

}  // namespace Kestrix::PDF::Pdfium
