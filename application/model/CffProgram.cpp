/*
 * Reads a few facts from a CFF font program: the glyph count, the font box and, for fonts keyed by
 * character id, the glyph of each id. ReadCffFacts steps over the header and the name index to the
 * first top DICT, whose operators give the offsets of the glyph and charset data. Offsets come
 * from the file itself, so reads go through Bytes, whose failure mark stays set and is checked
 * before an answer is given.
 */
#include "model/CffProgram.h"

#include <vector>

namespace Kestrix::PDF {

namespace {

// Reads big-endian numbers; a read outside the bytes marks the reader failed and gives 0.
class Bytes {
public:
    // Keeps a reference, so the byte array must outlive the reader.
    explicit Bytes(const QByteArray& bytes) : m_bytes(bytes) {}
    bool Failed() const { return m_failed; }
    std::uint32_t Number(std::int64_t at, int size) {
        if (at < 0 || size < 1 || size > 4 || at + size > m_bytes.size()) {
            m_failed = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = (value << 8) | std::uint8_t(m_bytes[int(at + i)]);
        return value;
    }

private:
    const QByteArray& m_bytes;
    bool m_failed = false;
};

// Entry i runs from offsets[i] to offsets[i + 1], so a complete non-empty index holds count + 1
// offsets.
struct Index {
    std::uint32_t count = 0;
    std::int64_t data = 0;  // where entry 0 starts
    std::vector<std::int64_t> offsets;
    std::int64_t end = 0;
};

Index ReadIndex(Bytes& bytes, std::int64_t at) {
    Index index;
    index.count = bytes.Number(at, 2);
    if (index.count == 0) {
        index.end = at + 2;
        return index;
    }
    const int size = int(bytes.Number(at + 2, 1));
    const std::int64_t table = at + 3;
    // Stored offsets count from 1, hence the - 1. With `at` 4, one entry and size 1, the table
    // starts at 7 and this gives 7 + 2 - 1 = 8; a first offset of 1 then leads to 9, just past the
    // table.
    index.data = table + std::int64_t(index.count + 1) * size - 1;
    for (std::uint32_t i = 0; i <= index.count && !bytes.Failed(); ++i)
        index.offsets.push_back(index.data + bytes.Number(table + std::int64_t(i) * size, size));
    index.end = index.offsets.empty() ? at : index.offsets.back();
    return index;
}

// The operands of each operator of a DICT (escaped operators as 1200 + the second byte).
std::map<int, std::vector<double>> ReadDict(Bytes& bytes, std::int64_t at, std::int64_t end) {
    std::map<int, std::vector<double>> dict;
    std::vector<double> operands;
    while (at < end && !bytes.Failed()) {
        const int b0 = int(bytes.Number(at++, 1));
        if (b0 <= 21) {
            // Operands precede their operator, so those gathered so far belong to it. The bytes 12
            // 30 become key 1230.
            const int op = b0 == 12 ? 1200 + int(bytes.Number(at++, 1)) : b0;
            dict[op] = operands;
            operands.clear();
        } else if (b0 == 28) {
            operands.push_back(std::int16_t(bytes.Number(at, 2)));
            at += 2;
        } else if (b0 == 29) {
            operands.push_back(std::int32_t(bytes.Number(at, 4)));
            at += 4;
        } else if (b0 == 30) {  // a real number, which none of the entries used here needs exactly
            while (at < end && (bytes.Number(at, 1) & 0x0F) != 0x0F &&
                   (bytes.Number(at, 1) & 0xF0) != 0xF0)
                ++at;
            ++at;
            // The 0 holds the number's place, so that the operand counts checked later stay right.
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(b0 - 139);
        } else if (b0 >= 247 && b0 <= 250) {
            // Two bytes cover 108 to 1131: 247 0 gives 108 and 250 255 gives 3 * 256 + 255 + 108.
            // The next branch mirrors this for -108 to -1131.
            operands.push_back((b0 - 247) * 256 + int(bytes.Number(at++, 1)) + 108);
        } else if (b0 >= 251 && b0 <= 254) {
            operands.push_back(-(b0 - 251) * 256 - int(bytes.Number(at++, 1)) - 108);
        } else {
            return {};
        }
    }
    return dict;
}

// The character id of every glyph after the first (.notdef, id 0) from a charset.
std::map<std::uint32_t, std::uint32_t> ReadCharset(Bytes& bytes, std::int64_t at,
                                                   std::uint32_t glyphs) {
    std::map<std::uint32_t, std::uint32_t> glyphOfCid{{0, 0}};
    const std::uint32_t format = bytes.Number(at++, 1);
    std::uint32_t glyph = 1;
    while (glyph < glyphs && !bytes.Failed()) {
        if (format == 0) {
            glyphOfCid[bytes.Number(at, 2)] = glyph++;
            at += 2;
            continue;
        }
        if (format != 1 && format != 2) return {};
        const std::uint32_t first = bytes.Number(at, 2);
        const std::uint32_t left = bytes.Number(at + 2, format == 1 ? 1 : 2);
        at += format == 1 ? 3 : 4;
        // `left` counts the ids after the first: first 10 and left 2 at glyph 1 map ids 10, 11, 12
        // to glyphs 1, 2, 3. The second condition stops a range that runs past the last glyph.
        for (std::uint32_t i = 0; i <= left && glyph < glyphs; ++i) glyphOfCid[first + i] = glyph++;
    }
    return glyphOfCid;
}

}  // namespace

std::optional<CffFacts> ReadCffFacts(const QByteArray& program) {
    Bytes bytes(program);
    if (bytes.Number(0, 1) != 1) return std::nullopt;  // major version
    const Index names = ReadIndex(bytes, bytes.Number(2, 1));
    const Index tops = ReadIndex(bytes, names.end);
    if (bytes.Failed() || tops.count == 0) return std::nullopt;
    // The check above ensures offsets[0] and offsets[1] exist.
    const auto top = ReadDict(bytes, tops.offsets[0], tops.offsets[1]);
    const auto charStrings = top.find(17);
    if (bytes.Failed() || charStrings == top.end() || charStrings->second.size() != 1)
        return std::nullopt;
    CffFacts facts;
    facts.glyphCount = ReadIndex(bytes, std::int64_t(charStrings->second[0])).count;
    const auto box = top.find(5);
    if (box != top.end() && box->second.size() == 4) {
        facts.left = int(box->second[0]);
        facts.bottom = int(box->second[1]);
        facts.right = int(box->second[2]);
        facts.top = int(box->second[3]);
    }
    facts.cidKeyed = top.count(1230) > 0;  // ROS
    const auto charset = top.find(15);
    if (facts.cidKeyed && charset != top.end() && charset->second.size() == 1)
        facts.glyphOfCid = ReadCharset(bytes, std::int64_t(charset->second[0]), facts.glyphCount);
    // An id-keyed font whose charset is absent or of an unknown format ends here too, as its ids
    // could not be mapped.
    if (bytes.Failed() || facts.glyphCount == 0 || (facts.cidKeyed && facts.glyphOfCid.empty()))
        return std::nullopt;
    return facts;
}

}  // namespace Kestrix::PDF
