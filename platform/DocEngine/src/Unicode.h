#pragma once

#include <cstdint>
#include <string>

namespace Kestrix::PDF::Pdfium {

// Appends one code point; values outside Unicode become U+FFFD, negative ones nothing.
void AppendUtf16(std::u16string& text, std::int64_t code);
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

}  // namespace Kestrix::PDF::Pdfium
