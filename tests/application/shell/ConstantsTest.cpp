/*
 * Checks the language table, the streaming of Qt strings and the conversion of a QString to a
 * path, mostly with non-ASCII text whose UTF-8 bytes have to come out unchanged.
 */
#include <Languages.h>
#include <LogStream.h>
#include <QStringPath.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Languages, DisplayNameIsTheNativeNameOrTheCodeItself) {
    struct Case {
        const char* code;
        const char* name;
    };
    // A code the table lacks, such as "xx_XX", is returned as it is, while "und" gives an empty
    // name, so an empty name must not be taken for a missing entry.
    for (const Case& c :
         {Case{"en_US", "English"}, Case{"ru_RU", u8"Русский"}, Case{"ja_JP", u8"日本語"},
          Case{"zh_TW", u8"繁體中文"}, Case{"pt_BR", u8"Português Brasileiro"},
          Case{"nob", u8"Norwegian Bokmål"}, Case{"und", ""}, Case{"xx_XX", "xx_XX"},
          Case{"", ""}}) {
        EXPECT_EQ(Kestrix::Core::LanguageDisplayName(c.code), c.name) << c.code;
    }
    EXPECT_EQ(Kestrix::Core::g_localeTranslations.size(), 40u);
    EXPECT_EQ(Kestrix::Core::LANGUAGE_SUBTITLE_NORWEGIAN_BOKMAL, "nob");
    EXPECT_EQ(Kestrix::Core::LANGUAGE_ZH_CN, "zh_CN");
}

TEST(LogStream, WritesExactlyTheUtf8Bytes) {
    for (const char* text : {"", "plain", u8"Grüße/日本.pdf"}) {
        std::ostringstream out;
        out << QStringView(QString::fromUtf8(text));
        EXPECT_EQ(out.str(), text);
    }
}

TEST(QStringPath, TakesUtf8UpToTheFirstNul) {
    EXPECT_EQ(Kestrix::ioPath::innerFrom(QString::fromUtf8(u8"/tmp/ü.pdf")).string(),
              u8"/tmp/ü.pdf");
    // The NUL sits at index 6, so "b.pdf" is dropped from the path.
    const QString withNul = QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b.pdf");
    EXPECT_EQ(Kestrix::ioPath::innerFrom(withNul).string(), "/tmp/a");
}

}  // namespace
