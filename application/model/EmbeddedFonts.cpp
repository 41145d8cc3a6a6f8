#include "EmbeddedFonts.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>

#include "model/CffProgram.h"
#include "model/SfntTables.h"

namespace Kestrix::PDF {

namespace {

using CharacterGlyphs = std::vector<Pdfium::IFont::CharacterGlyph>;
using Cmap = std::vector<std::pair<char32_t, std::uint16_t>>;

// A Type 1 program under a family name of its own. Faces of one design (a roman and a
// typewriter face) name one family with one style, and the window system would show text lifted
// in one in whichever of them it finds first. Its glyph names tell the characters.
QByteArray Type1WithOwnFamily(const QByteArray& program, const QByteArray& suffix) {
    const int clearEnd = program.indexOf("eexec");
    const int name = program.indexOf("/FamilyName");
    if (clearEnd < 0 || name < 0 || name > clearEnd) return program;
    const int open = program.indexOf('(', name);
    const int close = program.indexOf(')', open);
    const int escape = program.indexOf('\\', open);
    if (open < 0 || close < 0 || close > clearEnd || (escape >= 0 && escape < close))
        return program;
    QByteArray renamed = program;
    renamed.insert(close, " " + suffix);
    return renamed;
}

Cmap ToCmap(const CharacterGlyphs& glyphs, const std::map<std::uint32_t, std::uint32_t>* byCid) {
    Cmap cmap;
    for (const auto& glyph : glyphs) {
        std::uint32_t index = glyph.glyph;
        if (byCid) {
            const auto found = byCid->find(glyph.glyph);
            if (found == byCid->end()) continue;
            index = found->second;
        }
        if (index > 0 && index <= 0xFFFF) cmap.emplace_back(glyph.character, std::uint16_t(index));
    }
    return cmap;
}

// An OpenType or TrueType program under a family name of its own, with the document's
// characters for its glyphs: a subset program's own character map is often gone or by codes.
QByteArray SfntWithOwnFamily(const QByteArray& program, const CharacterGlyphs& glyphs,
                             const QString& family) {
    SfntTableMap tables = ReadSfntTables(program);
    if (tables.empty()) return program;
    if (!glyphs.empty()) tables["cmap"] = CmapTable(ToCmap(glyphs, nullptr));
    tables["name"] = NameTable(family);
    return WriteSfnt(tables);
}

QByteArray Table(std::initializer_list<std::pair<int, std::int32_t>> fields) {
    QByteArray table;
    for (const auto& [size, value] : fields)
        for (int byte = size - 1; byte >= 0; --byte)
            table.append(char((value >> (8 * byte)) & 0xFF));
    return table;
}

// A bare CFF program has no character map, and a CID-keyed one names its glyphs by character
// ids: it goes into an OpenType font with the document's characters. Its advances stay the
// program's own: with no horizontal metrics counted, readers take the glyphs' own widths.
QByteArray CffWithOwnFamily(const QByteArray& program, const CharacterGlyphs& glyphs,
                            const QString& family) {
    std::optional<CffFacts> facts = ReadCffFacts(program);
    if (!facts || glyphs.empty()) return program;
    if (facts->top <= facts->bottom) {  // no box: an em box keeps the line's height sane
        facts->bottom = -250;
        facts->top = 1000;
        facts->right = 1000;
    }
    const Cmap cmap = ToCmap(glyphs, facts->cidKeyed ? &facts->glyphOfCid : nullptr);
    const auto count = std::int32_t(std::min<std::uint32_t>(facts->glyphCount, 0xFFFF));
    SfntTableMap tables;
    tables["CFF "] = program;
    tables["cmap"] = CmapTable(cmap);
    tables["name"] = NameTable(family);
    tables["maxp"] = Table({{4, 0x00005000}, {2, count}});
    tables["hmtx"] = Table({{2, 0}});  // present, as required, and empty in effect
    tables["head"] = Table({{4, 0x00010000},
                            {4, 0x00010000},
                            {4, 0},
                            {4, 0x5F0F3CF5},
                            {2, 3},
                            {2, 1000},
                            {4, 0},
                            {4, 0},
                            {4, 0},
                            {4, 0},
                            {2, facts->left},
                            {2, facts->bottom},
                            {2, facts->right},
                            {2, facts->top},
                            {2, 0},
                            {2, 8},
                            {2, 2},
                            {2, 0},
                            {2, 0}});
    tables["hhea"] = Table({{4, 0x00010000},
                            {2, facts->top},
                            {2, facts->bottom},
                            {2, 0},
                            {2, facts->right - facts->left},
                            {2, facts->left},
                            {2, 0},
                            {2, facts->right},
                            {2, 1},
                            {2, 0},
                            {2, 0},
                            {2, 0},
                            {2, 0},
                            {2, 0},
                            {2, 0},
                            {2, 0},
                            {2, 0}});
    tables["post"] = Table(
        {{4, 0x00030000}, {4, 0}, {2, -100}, {2, 50}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}});
    return WriteSfnt(tables);
}

}  // namespace

QString RegisterEmbeddedFont(const std::vector<std::uint8_t>& program,
                             const CharacterGlyphs& glyphs) {
    if (program.empty()) return {};
    QByteArray bytes(reinterpret_cast<const char*>(program.data()),
                     static_cast<int>(program.size()));
    static QHash<QByteArray, QString> known;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(bytes);
    for (const auto& glyph : glyphs) {
        const std::uint32_t pair[2] = {std::uint32_t(glyph.character), glyph.glyph};
        hash.addData(reinterpret_cast<const char*>(pair), sizeof pair);
    }
    const QByteArray key = hash.result();
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
    const QByteArray suffix = key.toHex().left(8);
    if (bytes.startsWith("%!"))
        bytes = Type1WithOwnFamily(bytes, suffix);
    else if (IsSfnt(bytes))
        bytes = SfntWithOwnFamily(bytes, glyphs, "Embedded " + suffix);
    else
        bytes = CffWithOwnFamily(bytes, glyphs, "Embedded " + suffix);
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = families.isEmpty() ? QString() : families.first();
    known.insert(key, family);
    return family;
}

}  // namespace Kestrix::PDF
