#include "nameindexing/NextAvailableIndex.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>

namespace Kestrix {
namespace PDF {
namespace Util {

std::string GetNextAvaliableIndex(const ioPath& directory, const std::regex& pattern) {
    // Numbers in names can be longer than any machine integer and must still compare by value.
    boost::multiprecision::cpp_int largest = 0;
    for (const ioPath& entry : directory.list()) {
        const std::string name = entry.filename();
        std::smatch match;
        if (!std::regex_match(name, match, pattern) || !match[1].matched || match[1].length() == 0)
            continue;
        // A leading zero would make cpp_int read the digits as octal.
        std::string digits = match[1].str();
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        const boost::multiprecision::cpp_int number(digits);
        if (number > largest) largest = number;
    }
    const boost::multiprecision::cpp_int next = largest + 1;
    return next.str();
}

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
