#include <docengine/IStyledTextObject.h>
#include <docengine/PdfDocument.h>
#include <docengine/PdfiumInitializer.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <map>

#include "model/EmbeddedFonts.h"

using namespace Kestrix::PDF;

namespace {

// The font programs the first page of the document embeds, by the engine's name of the font.
std::map<std::string, std::vector<std::uint8_t>> ProgramsOf(const std::string& pdf) {
    std::map<std::string, std::vector<std::uint8_t>> programs;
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
                programs.emplace(font->GetFamilyName(), font->GetFontProgram());
            }
        }
    }
    Pdfium::PdfiumInitializer::Instance().Uninitialize();
    return programs;
}

// A document set in a roman and a typewriter face of one design embeds both under one family
// name: text lifted in either is shown in that very face.
TEST(EmbeddedFonts, FacesOfOneDesignEachShowAsThemselves) {
    const auto programs = ProgramsOf(FOLVEX_TYPESET_PAGE);
    const auto find = [&](const std::string& name) {
        for (const auto& [font, program] : programs)
            if (font.find(name) != std::string::npos) return program;
        return std::vector<std::uint8_t>();
    };
    const auto roman = find("CMR10");
    const auto typewriter = find("CMTT10");
    ASSERT_FALSE(roman.empty());
    ASSERT_FALSE(typewriter.empty());
    const QString romanFamily = RegisterEmbeddedFont(roman);
    const QString typewriterFamily = RegisterEmbeddedFont(typewriter);
    ASSERT_FALSE(romanFamily.isEmpty());
    EXPECT_NE(romanFamily.toStdString(), typewriterFamily.toStdString());
    EXPECT_FALSE(QFontInfo(QFont(romanFamily)).fixedPitch());
    EXPECT_TRUE(QFontInfo(QFont(typewriterFamily)).fixedPitch());
    EXPECT_EQ(RegisterEmbeddedFont(roman), romanFamily);  // registered once
}

}  // namespace
