#include <docengine/IStyledTextObject.h>
#include <docengine/PdfDocument.h>
#include <docengine/PdfiumInitializer.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>

#include "model/EmbeddedFonts.h"
#include "model/SfntTables.h"

using namespace Kestrix::PDF;

namespace {

struct Embedded {
    std::vector<std::uint8_t> program;
    std::vector<Pdfium::IFont::CharacterGlyph> glyphs;
};

// The font programs the first page of the document embeds, by the engine's name of the font.
std::map<std::string, Embedded> ProgramsOf(const std::string& pdf) {
    std::map<std::string, Embedded> programs;
    Pdfium::PdfiumInitializer::Instance().InitLibrary();
    {
        Pdfium::PdfDocument document{Kestrix::ioPath(pdf), ""};
        auto page = document.GetPage(0);
        for (int index = 0;; ++index) {
            std::unique_ptr<Pdfium::IPageObject> object;
            try {
                object = page->GetObject(index);
            } catch (const std::exception&) {
                break;
            }
            if (const auto* text = dynamic_cast<const Pdfium::IStyledTextObject*>(object.get())) {
                const auto font = text->GetFont();
                programs.emplace(font->GetFamilyName(),
                                 Embedded{font->GetFontProgram(), font->GetCharacterGlyphs()});
            }
        }
    }
    Pdfium::PdfiumInitializer::Instance().Uninitialize();
    return programs;
}

// A roman and a typewriter face of one design, embedded as Type 1 (pdfTeX), CID-keyed CFF
// (LuaTeX, no character map) or TrueType (LuaTeX, named like the system's fonts): text lifted in
// either is shown in that very face, under a family of its own, with every letter the document
// draws in it.
TEST(EmbeddedFonts, EachEmbeddedFaceShowsAsItself) {
    const struct {
        const char* document;
        const char* roman;
        const char* typewriter;
    } cases[] = {{FOLVEX_TYPESET_PAGE, "CMR10", "CMTT10"},
                 {FOLVEX_FACES_PAGE, "LMRoman12", "LMMono12"},
                 {FOLVEX_FACES_PAGE, "DejaVuSerif", "DejaVuSansMono"}};
    const QStringList systemFamilies = QFontDatabase().families();
    for (const auto& row : cases) {
        const auto programs = ProgramsOf(row.document);
        for (const char* name : {row.roman, row.typewriter}) {
            SCOPED_TRACE(name);
            const auto found =
                std::find_if(programs.begin(), programs.end(), [&](const auto& entry) {
                    return entry.first.size() >= std::strlen(name) &&
                           entry.first.compare(entry.first.size() - std::strlen(name),
                                               std::string::npos, name) == 0;
                });
            ASSERT_NE(found, programs.end());
            const Embedded& embedded = found->second;
            ASSERT_FALSE(embedded.glyphs.empty());
            const QString family = RegisterEmbeddedFont(embedded.program, embedded.glyphs);
            ASSERT_FALSE(family.isEmpty());
            EXPECT_FALSE(systemFamilies.contains(family)) << family.toStdString();
            EXPECT_EQ(RegisterEmbeddedFont(embedded.program, embedded.glyphs), family);
            const QFont font(family);
            const QRawFont shown = QRawFont::fromFont(font);
            EXPECT_EQ(shown.familyName().toStdString(), family.toStdString());
            EXPECT_EQ(QFontInfo(font).fixedPitch(), name == row.typewriter);
            QString missing;
            for (const auto& glyph : embedded.glyphs) {
                const QString character = QString::fromUcs4(&glyph.character, 1);
                if (character.at(0).isLetterOrNumber() && !shown.supportsCharacter(glyph.character))
                    missing += character;
            }
            EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
        }
    }
}

}  // namespace

namespace {

// A face of many characters (a CJK subset): the character map keeps within the lengths its
// formats can state, and reads every character back.
TEST(EmbeddedFonts, ACharacterMapOfManyCharactersStaysReadable) {
    std::vector<std::pair<char32_t, std::uint16_t>> glyphs;
    for (char32_t character = 0x4E00; character < 0x4E00 + 20000; ++character)
        glyphs.emplace_back(character, std::uint16_t((character * 7) % 30000 + 1));
    const QByteArray cmap = CmapTable(glyphs);
    const auto read16 = [&](int at) { return qFromBigEndian<quint16>(cmap.constData() + at); };
    const auto read32 = [&](int at) { return qFromBigEndian<quint32>(cmap.constData() + at); };
    const int format4 = int(read32(8));
    const int format12 = int(read32(16));
    ASSERT_EQ(read16(format4), 4);
    EXPECT_EQ(format4 + read16(format4 + 2), format12);
    ASSERT_EQ(read16(format12), 12);
    EXPECT_EQ(read32(format12 + 12), glyphs.size());
    EXPECT_EQ(format12 + int(read32(format12 + 4)), cmap.size());
}

}  // namespace
