/*
 * Defines the language codes and the table that gives their display names. Two kinds of code share
 * one table: locale codes such as "fr_FR" for the interface and three-letter codes such as "fre"
 * for subtitles. They cannot collide, as their forms differ. LanguageDisplayName is the lookup
 * that copes with codes outside the table. A new language needs a declaration in the header, a
 * definition here and a table entry with the same code written out.
 */
#include "Languages.h"

namespace Kestrix::Core {

// A const at namespace scope is private to its source file by default. The extern declarations in
// the included header give these external linkage; without that include other files would fail to
// link.
const std::string LANGUAGE_EN_US = "en_US";
const std::string LANGUAGE_RU_RU = "ru_RU";
const std::string LANGUAGE_DE_DE = "de_DE";
const std::string LANGUAGE_FR_FR = "fr_FR";
const std::string LANGUAGE_ES_ES = "es_ES";
const std::string LANGUAGE_IT_IT = "it_IT";
const std::string LANGUAGE_JA_JP = "ja_JP";
const std::string LANGUAGE_NL_NL = "nl_NL";
const std::string LANGUAGE_PL_PL = "pl_PL";
const std::string LANGUAGE_PT_BR = "pt_BR";
const std::string LANGUAGE_TR_TR = "tr_TR";
const std::string LANGUAGE_ZH_CN = "zh_CN";
const std::string LANGUAGE_KO_KR = "ko_KR";
const std::string LANGUAGE_ZH_TW = "zh_TW";

// These are the bibliographic codes, so French is "fre" and German is "ger". The terminological
// forms "fra" and "deu" have no entry in the table.
const std::string LANGUAGE_SUBTITLE_ARABIC = "ara";
const std::string LANGUAGE_SUBTITLE_BELARUSIAN = "bel";
const std::string LANGUAGE_SUBTITLE_CATALAN = "cat";
const std::string LANGUAGE_SUBTITLE_CHINESE = "chi";
const std::string LANGUAGE_SUBTITLE_DANISH = "dan";
const std::string LANGUAGE_SUBTITLE_DUTCH = "dut";
const std::string LANGUAGE_SUBTITLE_ENGLISH = "eng";
const std::string LANGUAGE_SUBTITLE_FINNISH = "fin";
const std::string LANGUAGE_SUBTITLE_FRENCH = "fre";
const std::string LANGUAGE_SUBTITLE_GERMAN = "ger";
const std::string LANGUAGE_SUBTITLE_HEBREW = "heb";
const std::string LANGUAGE_SUBTITLE_HINDI = "hin";
const std::string LANGUAGE_SUBTITLE_HUNGARIAN = "hun";
const std::string LANGUAGE_SUBTITLE_ITALIAN = "ita";
const std::string LANGUAGE_SUBTITLE_JAPANESE = "jpn";
const std::string LANGUAGE_SUBTITLE_NORWEGIAN_NYNORSK = "nno";
const std::string LANGUAGE_SUBTITLE_NORWEGIAN_BOKMAL = "nob";
const std::string LANGUAGE_SUBTITLE_POLISH = "pol";
const std::string LANGUAGE_SUBTITLE_PORTUGUESE = "por";
const std::string LANGUAGE_SUBTITLE_RUSSIAN = "rus";
const std::string LANGUAGE_SUBTITLE_SLOVENIAN = "slv";
const std::string LANGUAGE_SUBTITLE_SPANISH = "spa";
const std::string LANGUAGE_SUBTITLE_SWEDISH = "swe";
const std::string LANGUAGE_SUBTITLE_TURKISH = "tur";
const std::string LANGUAGE_SUBTITLE_UKRAINIAN = "ukr";

// Literal codes: the named constants above may not be initialised yet when this is.
const std::map<std::string, std::string> g_localeTranslations = {
    {"en_US", "English"},        {"ru_RU", "Русский"},
    {"de_DE", "Deutsch"},        {"fr_FR", "Français"},
    {"es_ES", "Español"},        {"it_IT", "Italiano"},
    {"ja_JP", "日本語"},         {"nl_NL", "Nederlands"},
    {"pl_PL", "Polski"},         {"pt_BR", "Português Brasileiro"},
    {"tr_TR", "Türkçe"},         {"zh_CN", "简体中文"},
    {"ko_KR", "한국어"},         {"zh_TW", "繁體中文"},
    {"ara", "Arabic"},           {"bel", "Belarusian"},
    {"cat", "Catalan"},          {"chi", "Chinese"},
    {"dan", "Danish"},           {"dut", "Dutch"},
    {"eng", "English"},          {"fin", "Finnish"},
    {"fre", "French"},           {"ger", "German"},
    {"heb", "Hebrew"},           {"hin", "Hindi"},
    {"hun", "Hungarian"},        {"ita", "Italian"},
    {"jpn", "Japanese"},         {"nno", "Norwegian Nynorsk"},
    {"nob", "Norwegian Bokmål"}, {"pol", "Polish"},
    {"por", "Portuguese"},       {"rus", "Russian"},
    {"slv", "Slovenian"},        {"spa", "Spanish"},
    {"swe", "Swedish"},          {"tur", "Turkish"},
    {"ukr", "Ukrainian"},        {"und", ""},
};

// Uses find rather than operator[], which a const map does not offer. For example "ja_JP" gives
// "日本語" and "fre" gives "French", while an unlisted "fra" comes back as "fra".
std::string LanguageDisplayName(const std::string& code) {
    const auto entry = g_localeTranslations.find(code);
    return entry == g_localeTranslations.end() ? code : entry->second;
}

}  // namespace Kestrix::Core
