/*
 * Reads the tables out of an sfnt font file, writes a set of tables back as such a file, and
 * builds new cmap and name tables. Numbers are big-endian throughout, which the Put and Read
 * helpers take care of. ReadSfntTables and WriteSfnt meet in a map from tag to table bytes, so a
 * caller can replace single entries between the two. The Read helpers do not check bounds; their
 * callers compare sizes first.
 */
#include "model/SfntTables.h"

#include <QtEndian>
#include <algorithm>

namespace Kestrix::PDF {

namespace {

void Put16(QByteArray& out, std::uint32_t value) {
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

std::uint32_t Read32(const QByteArray& in, int at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(in.constData()) + at);
}

std::uint32_t Read16(const QByteArray& in, int at) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(in.constData()) + at);
}

std::uint32_t Checksum(const QByteArray& table) {
    QByteArray padded = table;
    // Sums whole 32-bit words, so a table of 10 bytes gets 2 zero bytes first. The sum wraps at 32
    // bits, as the format defines it.
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    std::uint32_t sum = 0;
    for (int at = 0; at < padded.size(); at += 4) sum += Read32(padded, at);
    return sum;
}

}  // namespace

bool IsSfnt(const QByteArray& file) {
    return file.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || file.startsWith("true") ||
           file.startsWith("OTTO");
}

SfntTableMap ReadSfntTables(const QByteArray& file) {
    SfntTableMap tables;
    if (!IsSfnt(file) || file.size() < 12) return tables;
    const int count = int(Read16(file, 4));
    // The directory takes 12 bytes plus 16 per table and must be complete before its records are
    // read.
    if (file.size() < 12 + 16 * count) return tables;
    for (int i = 0; i < count; ++i) {
        const int record = 12 + 16 * i;
        const std::uint32_t offset = Read32(file, record + 8);
        const std::uint32_t length = Read32(file, record + 12);
        // Checking the offset first keeps the subtraction from wrapping. In a file of 100 bytes,
        // offset 90 with length 20 fails, and one such record discards all tables.
        if (offset > std::uint32_t(file.size()) || length > std::uint32_t(file.size()) - offset)
            return {};
        tables[file.mid(record, 4)] = file.mid(int(offset), int(length));
    }
    return tables;
}

QByteArray WriteSfnt(const SfntTableMap& tables) {
    QByteArray file;
    // A table tagged "CFF ", with its trailing space, means PostScript outlines, which need the
    // other file signature.
    Put32(file, tables.count("CFF ") ? 0x4F54544Fu : 0x00010000u);
    const auto count = std::uint32_t(tables.size());
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    // The search fields come from the largest power of two not above the count: 10 tables give 8,
    // so 128, 3 and 32 are written after the count.
    Put16(file, count);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, count * 16 - power * 16);
    std::uint32_t offset = 12 + 16 * count;
    QByteArray data;
    for (const auto& [tag, table] : tables) {  // the map keeps the tags sorted, as required
        file.append(tag.left(4).leftJustified(4, ' '));
        Put32(file, Checksum(table));
        // Offsets count from the start of the file. With three tables the data starts at 60; a
        // first table of 10 bytes is padded to 12, so the second starts at 72. The length written
        // next leaves the padding out.
        Put32(file, offset + std::uint32_t(data.size()));
        Put32(file, std::uint32_t(table.size()));
        data.append(table);
        data.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    }
    return file + data;
}

// Format 4 for the Basic Multilingual Plane, which every reader knows, and format 12 for all
// characters. Format 4 has one segment per run of characters whose glyphs follow one another, as
// many as its 16-bit length allows; format 12, which readers prefer, has them all.
QByteArray CmapTable(const std::vector<std::pair<char32_t, std::uint16_t>>& glyphs) {
    std::vector<std::pair<char32_t, std::uint16_t>> sorted = glyphs;
    std::sort(sorted.begin(), sorted.end());
    // Pairs are sorted by character and then glyph, so a character given twice keeps its lowest
    // glyph.
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 sorted.end());
    struct Segment {
        std::uint32_t first, last, delta;
    };
    // Works out to 8188 segments. With the closing one the length is 16 + 8 * 8189 = 65528; one
    // more would not fit in 16 bits.
    constexpr std::size_t kMostSegments = (0xFFFF - 16) / 8 - 1;
    std::vector<Segment> basic;
    for (const auto& [character, glyph] : sorted) {
        // U+FFFF belongs to the closing segment, and higher characters do not fit in format 4.
        if (character >= 0xFFFF) break;
        // The difference is kept modulo 65536: character 0x41 with glyph 5 gives 0xFFC4, and
        // adding the two gives 5 again in 16 bits. Neighbouring characters with an equal delta
        // share a segment.
        const std::uint32_t delta = (glyph - character) & 0xFFFF;
        if (!basic.empty() && basic.back().last + 1 == character && basic.back().delta == delta)
            basic.back().last = character;
        else if (basic.size() < kMostSegments)
            basic.push_back({character, character, delta});
    }

    QByteArray format4;
    const auto segments = std::uint32_t(basic.size() + 1);  // the last one closes at U+FFFF
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    Put16(format4, 4);
    // 14 bytes of header, 2 reserved bytes and four arrays of 2 bytes per segment.
    Put16(format4, 16 + 8 * segments);
    Put16(format4, 0);
    Put16(format4, segments * 2);
    Put16(format4, power * 2);
    Put16(format4, log);
    Put16(format4, segments * 2 - power * 2);
    for (const Segment& segment : basic) Put16(format4, segment.last);
    Put16(format4, 0xFFFF);
    Put16(format4, 0);  // reserved
    for (const Segment& segment : basic) Put16(format4, segment.first);
    Put16(format4, 0xFFFF);
    for (const Segment& segment : basic) Put16(format4, segment.delta);
    // With delta 1, U+FFFF wraps to glyph 0, the missing glyph.
    Put16(format4, 1);
    // A zero range offset tells readers to compute the glyph from the delta alone.
    for (std::uint32_t i = 0; i < segments; ++i) Put16(format4, 0);

    QByteArray format12;
    Put16(format12, 12);
    Put16(format12, 0);
    Put32(format12, 16 + 12 * std::uint32_t(sorted.size()));
    Put32(format12, 0);
    Put32(format12, std::uint32_t(sorted.size()));
    // Each character forms a group of its own, so first and last are equal and the start glyph is
    // its glyph.
    for (const auto& glyph : sorted) {
        Put32(format12, glyph.first);
        Put32(format12, glyph.first);
        Put32(format12, glyph.second);
    }

    QByteArray cmap;
    Put16(cmap, 0);
    Put16(cmap, 2);
    Put16(cmap, 3);  // Windows, Unicode BMP
    Put16(cmap, 1);
    // Offsets count from the start of the cmap table: 4 bytes of header and two records of 8 put
    // format 4 at 20, with format 12 right behind it. The records must stay sorted by platform and
    // encoding.
    Put32(cmap, 4 + 2 * 8);
    Put16(cmap, 3);  // Windows, Unicode full repertoire
    Put16(cmap, 10);
    Put32(cmap, 4 + 2 * 8 + std::uint32_t(format4.size()));
    return cmap + format4 + format12;
}

QByteArray NameTable(const QString& family) {
    QString postScript = family;
    // PostScript names may not contain spaces.
    postScript.remove(' ');
    const std::pair<int, QString> names[] = {
        {1, family}, {2, "Regular"}, {4, family}, {6, postScript}};
    QByteArray strings;
    QByteArray name;
    Put16(name, 0);
    Put16(name, std::uint32_t(std::size(names)));
    // Where the strings start: 6 bytes of header and 12 for each of four records make 54.
    Put16(name, 6 + 12 * std::uint32_t(std::size(names)));
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        // QString holds UTF-16 already, so characters beyond the BMP go out as their surrogate
        // pairs.
        for (const QChar c : text) Put16(utf16, c.unicode());
        Put16(name, 3);      // Windows
        Put16(name, 1);      // Unicode BMP
        Put16(name, 0x409);  // English
        Put16(name, std::uint32_t(id));
        Put16(name, std::uint32_t(utf16.size()));
        // Length and offset are in bytes, the offset from the start of the strings. A family name
        // of four letters takes 8 bytes, so "Regular" starts at 8 and the full name at 22.
        Put16(name, std::uint32_t(strings.size()));
        strings.append(utf16);
    }
    return name + strings;
}

}  // namespace Kestrix::PDF
