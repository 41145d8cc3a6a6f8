/*
 * Compares the reported processor name with the one in /proc/cpuinfo, and skips where that file
 * names none.
 */
#include <gtest/gtest.h>
#include <kestrix/SystemInfo.h>

#include <fstream>
#include <string>

namespace {

// Read independently of the program: the first "model name" line of /proc/cpuinfo.
std::string ModelNameOfThisMachine() {
    std::ifstream cpuInfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuInfo, line);) {
        // Position 0 makes rfind a prefix test.
        if (line.rfind("model name", 0) != 0) continue;
        const std::string value = line.substr(line.find(':') + 1);
        // "model name\t: X" leaves " X" after the colon, then "X".
        return value.substr(value.find_first_not_of(" \t"));
    }
    return {};
}

TEST(SystemInfo, ProcessorNameIsTheModelName) {
    const std::string expected = ModelNameOfThisMachine();
    if (expected.empty()) GTEST_SKIP() << "this machine's /proc/cpuinfo names no model";
    EXPECT_EQ(Kestrix::Util::ProcessorName().toStdString(), expected);
}

}  // namespace
