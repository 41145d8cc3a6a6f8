/*
 * Splits a taken file name at its last dot, builds a pattern for the numbered forms of that name,
 * and lets GetNextAvaliableIndex find the first number to use. Further names count up from there
 * in memory, so nothing is created or reserved on disk.
 */
#include "nameindexing/NumberedPath.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <locale>
#include <regex>

#include "nameindexing/NextAvailableIndex.h"

namespace Kestrix {
namespace PDF {
namespace Util {
namespace {

// Makes punctuation in a file name match itself: "a+b" becomes "a\+b".
std::string EscapeForRegex(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string escaped;
    for (char c : text) {
        if (special.find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The classic locale folds ASCII letters only; other bytes must match exactly.
std::regex CaseInsensitivePattern(const std::string& pattern) {
    // Imbuing discards any pattern already set, so the locale has to come before assign.
    std::regex regex;
    regex.imbue(std::locale::classic());
    regex.assign(pattern, std::regex::ECMAScript | std::regex::icase);
    return regex;
}

}  // namespace

std::vector<ioPath> GetNumberedPaths(const ioPath& taken, std::size_t count) {
    const std::string name = taken.filename();
    const auto dot = name.rfind('.');
    const std::string base = name.substr(0, dot);
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);

    const ioPath folder = taken.parent();
    const std::regex pattern =
        CaseInsensitivePattern(EscapeForRegex(base) + R"(\((\d+)\))" + EscapeForRegex(suffix));
    // With "a.pdf" taken beside "a(2).pdf" and "a(7).pdf", number starts at 8, and a count of 2
    // gives "a(8).pdf" and "a(9).pdf".
    boost::multiprecision::cpp_int number(
        GetNextAvaliableIndex(folder.empty() ? ioPath(".") : folder, pattern));
    std::vector<ioPath> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i, ++number)
        paths.push_back(folder / (base + "(" + number.str() + ")" + suffix));
    return paths;
}

ioPath GetNumberedPath(const ioPath& taken) {
    return GetNumberedPaths(taken, 1).front();
}

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
