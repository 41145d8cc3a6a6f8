/*
 * Shares the language codes and their display names with the rest of the program. The strings are
 * declared here and defined once in the source file, so all users refer to the same objects. They
 * are built during static initialisation, so a static object in another source file must not read
 * them in its own initialiser.
 */
#pragma once

#include <map>
#include <string>

namespace Kestrix::Core {

// Interface locales, written as language, underscore, country. The country part matters where one
// language has two entries, as with zh_CN and zh_TW.
extern const std::string LANGUAGE_EN_US;
extern const std::string LANGUAGE_RU_RU;
extern const std::string LANGUAGE_DE_DE;
extern const std::string LANGUAGE_FR_FR;
extern const std::string LANGUAGE_ES_ES;
extern const std::string LANGUAGE_IT_IT;
extern const std::string LANGUAGE_JA_JP;
extern const std::string LANGUAGE_NL_NL;
extern const std::string LANGUAGE_PL_PL;
extern const std::string LANGUAGE_PT_BR;
extern const std::string LANGUAGE_TR_TR;
extern const std::string LANGUAGE_ZH_CN;
extern const std::string LANGUAGE_KO_KR;
extern const std::string LANGUAGE_ZH_TW;

// Subtitle languages (ISO 639-2, bibliographic form).
extern const std::string LANGUAGE_SUBTITLE_ARABIC;
extern const std::string LANGUAGE_SUBTITLE_BELARUSIAN;
extern const std::string LANGUAGE_SUBTITLE_CATALAN;
// A single code covers Chinese subtitles, unlike the interface locales, which tell the two scripts
// apart.
extern const std::string LANGUAGE_SUBTITLE_CHINESE;
extern const std::string LANGUAGE_SUBTITLE_DANISH;
extern const std::string LANGUAGE_SUBTITLE_DUTCH;
extern const std::string LANGUAGE_SUBTITLE_ENGLISH;
extern const std::string LANGUAGE_SUBTITLE_FINNISH;
extern const std::string LANGUAGE_SUBTITLE_FRENCH;
extern const std::string LANGUAGE_SUBTITLE_GERMAN;
extern const std::string LANGUAGE_SUBTITLE_HEBREW;
extern const std::string LANGUAGE_SUBTITLE_HINDI;
extern const std::string LANGUAGE_SUBTITLE_HUNGARIAN;
extern const std::string LANGUAGE_SUBTITLE_ITALIAN;
extern const std::string LANGUAGE_SUBTITLE_JAPANESE;
// The two written forms of Norwegian have separate codes, "nno" and "nob"; the general code "nor"
// is not listed.
extern const std::string LANGUAGE_SUBTITLE_NORWEGIAN_NYNORSK;
extern const std::string LANGUAGE_SUBTITLE_NORWEGIAN_BOKMAL;
extern const std::string LANGUAGE_SUBTITLE_POLISH;
extern const std::string LANGUAGE_SUBTITLE_PORTUGUESE;
extern const std::string LANGUAGE_SUBTITLE_RUSSIAN;
extern const std::string LANGUAGE_SUBTITLE_SLOVENIAN;
extern const std::string LANGUAGE_SUBTITLE_SPANISH;
extern const std::string LANGUAGE_SUBTITLE_SWEDISH;
extern const std::string LANGUAGE_SUBTITLE_TURKISH;
extern const std::string LANGUAGE_SUBTITLE_UKRAINIAN;

// Language code to its name (native names for the interface languages), UTF-8.
extern const std::map<std::string, std::string> g_localeTranslations;

// The name to show for a language code: its entry in g_localeTranslations, else the code.
std::string LanguageDisplayName(const std::string& code);

}  // namespace Kestrix::Core
