#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Kestrix::PDF {

// The tables of an OpenType or TrueType font file by their four-letter tags.
using SfntTableMap = std::map<QByteArray, QByteArray>;

// Whether the bytes start like a single OpenType or TrueType font.
bool IsSfnt(const QByteArray& file);
// The tables of such a file; empty when its table directory does not fit in it.
SfntTableMap ReadSfntTables(const QByteArray& file);
// A font file of the tables, "OTTO" for outlines in a CFF table, else TrueType.
QByteArray WriteSfnt(const SfntTableMap& tables);

// A character map table of Unicode characters and glyph indexes.
QByteArray CmapTable(const std::vector<std::pair<char32_t, std::uint16_t>>& glyphs);
// A naming table that names the font `family` in style Regular.
QByteArray NameTable(const QString& family);

}  // namespace Kestrix::PDF
