#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <optional>

namespace Kestrix::PDF {

// What a bare CFF font program (as a PDF embeds it) tells about its glyphs.
struct CffFacts {
    std::uint32_t glyphCount = 0;
    // A CID-keyed program names its glyphs by character ids: the glyph index of each.
    bool cidKeyed = false;
    std::map<std::uint32_t, std::uint32_t> glyphOfCid;
    // The font's box in glyph units (FontBBox).
    int left = 0, bottom = 0, right = 0, top = 0;
};

// Nothing when the bytes are no CFF program or their structure does not fit in them.
std::optional<CffFacts> ReadCffFacts(const QByteArray& program);

}  // namespace Kestrix::PDF
