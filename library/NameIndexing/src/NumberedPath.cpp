#include "nameindexing/NumberedPath.h"

#include <locale>
#include <regex>

#include "nameindexing/NextAvailableIndex.h"

namespace Kestrix {
namespace PDF {
namespace Util {
namespace {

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
    std::regex regex;
    regex.imbue(std::locale::classic());
    regex.assign(pattern, std::regex::ECMAScript | std::regex::icase);
    return regex;
}

}  // namespace

ioPath GetNumberedPath(const ioPath& taken) {
    const std::string name = taken.filename();
    const auto dot = name.rfind('.');
    const std::string base = name.substr(0, dot);
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);

    const ioPath folder = taken.parent();
    const std::regex pattern =
        CaseInsensitivePattern(EscapeForRegex(base) + R"(\((\d+)\))" + EscapeForRegex(suffix));
    const std::string number =
        GetNextAvaliableIndex(folder.empty() ? ioPath(".") : folder, pattern);
    return folder / (base + "(" + number + ")" + suffix);
}

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
