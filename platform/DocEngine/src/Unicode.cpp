/*
 * Converts between UTF-16 and UTF-8, with 32-bit code points as the common ground. Encoding to
 * UTF-8 first joins surrogate pairs through CodePoints, while decoding assembles each code and
 * hands it to AppendUtf16, which splits it into a pair again where needed. Input that cannot be
 * converted becomes U+FFFD rather than stopping the conversion.
 */
#include "Unicode.h"

namespace Kestrix::PDF::Pdfium {

void AppendUtf16(std::u16string& text, std::int64_t code) {
    if (code < 0) return;
    if (code > 0x10FFFF) code = 0xFFFD;
    if (code >= 0x10000) {
        code -= 0x10000;
        // The 20 bits left after the subtraction are split in halves: U+1F600 leaves 0xF600, which
        // gives 0xD83D and 0xDE00.
        text.push_back(char16_t(0xD800 + (code >> 10)));
        text.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
        text.push_back(char16_t(code));
    }
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (std::uint32_t code : CodePoints(text)) {
        if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;  // an unpaired surrogate
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80       ? 1
                           : lead >> 5 == 6  ? 2
                           : lead >> 4 == 14 ? 3
                           : lead >> 3 == 30 ? 4
                                             : 0;
        // A byte that cannot lead, or a sequence cut off by the end of the text, costs one byte
        // only, so reading resumes at the very next one. E2 82 at the end therefore gives two
        // U+FFFD.
        if (length == 0 || i + std::size_t(length) > text.size()) {
            AppendUtf16(out, 0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. ASCII is taken whole, since the mask for length 1 would drop bit 6.
        std::int64_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (text[i + std::size_t(k)] & 0x3F);
        AppendUtf16(out, code);
        i += std::size_t(length);
    }
    return out;
}

std::vector<std::uint32_t> CodePoints(const std::u16string& text) {
    std::vector<std::uint32_t> codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codes.push_back(0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else {
            codes.push_back(unit);
        }
    }
    return codes;
}

}  // namespace Kestrix::PDF::Pdfium
