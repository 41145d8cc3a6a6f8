/*
 * Reads and searches a page's characters, which are held as a fixed list given at construction.
 * Text comes out as UTF-16, but positions and match lengths count symbols, one code point each.
 * Searching folds case on both sides and compares symbol by symbol.
 */
#include "TextSnapshot.h"

#include <algorithm>

#include "EngineContext.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Inline for ASCII, the bulk of most pages: MuPDF's table look-up dominated the search.
std::uint32_t Folded(std::uint32_t code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    return std::uint32_t(fz_tolower(int(code)));
}

}  // namespace

TextSnapshot::TextSnapshot(std::vector<SymbolDesc> symbols) : m_symbols(std::move(symbols)) {}

SymbolDesc TextSnapshot::GetSymbol(int index) const {
    if (index < 0 || index >= int(m_symbols.size()))
        ThrowEngineError("Symbol index outside the page text", ErrorCode::Argument);
    return m_symbols[std::size_t(index)];
}

std::u16string TextSnapshot::GetText(int first, int last) const {
    if (first > last) std::swap(first, last);
    // The range includes both ends and is clamped after the swap. On an empty page last becomes
    // -1, so the loop does not run.
    first = std::max(first, 0);
    last = std::min(last, int(m_symbols.size()) - 1);
    std::u16string text;
    for (int i = first; i <= last; ++i) AppendUtf16(text, m_symbols[std::size_t(i)].charCode);
    return text;
}

std::vector<SearchResultInfo> TextSnapshot::Find(const std::u16string& text, int) const {
    std::vector<std::uint32_t> needle = CodePoints(text);
    std::transform(needle.begin(), needle.end(), needle.begin(), Folded);
    std::vector<SearchResultInfo> matches;
    // The size test must come before the subtraction below, which is unsigned and would wrap for a
    // needle longer than the page.
    if (needle.empty() || needle.size() > m_symbols.size()) return matches;

    const std::size_t lastStart = m_symbols.size() - needle.size();
    for (std::size_t start = 0; start <= lastStart;) {
        std::size_t k = 0;
        while (k < needle.size() && Folded(m_symbols[start + k].charCode) == needle[k]) ++k;
        if (k == needle.size()) {
            matches.push_back({std::int32_t(start), std::int32_t(needle.size())});
            // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2, not at 1.
            start += needle.size();
        } else {
            ++start;
        }
    }
    return matches;
}

}  // namespace Kestrix::PDF::Pdfium
