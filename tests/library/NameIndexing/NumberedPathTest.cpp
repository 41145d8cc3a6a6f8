/*
 * Tests of how a free name is found by putting a number in parentheses before the suffix. Most
 * cases fill a real temporary folder and compare the full path returned for a name in use. The
 * index function is also tested alone, with patterns whose first group captures the number.
 * Indexes are strings because they may exceed 64 bits.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "nameindexing/NextAvailableIndex.h"
#include "nameindexing/NumberedPath.h"

using Kestrix::ioPath;
using Kestrix::PDF::Util::GetNextAvaliableIndex;
using Kestrix::PDF::Util::GetNumberedPath;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> existing;  // entries of the folder; a trailing "/" makes a folder
    std::string taken;
    std::string expected;
};

// Entries must not be empty, since back() is read. A failed ASSERT leaves only this helper, not
// the test that called it.
void Populate(const QString& folder, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const QString path = folder + "/" + QString::fromStdString(entry);
        if (entry.back() == '/') {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
}

// Forty nines plus one is a 1 with forty zeros, so the carry has to run through every digit.
const std::string kForty9s(40, '9');
const std::string kTenTo40 = "1" + std::string(40, '0');

}  // namespace

// The result is the largest number plus one, not the first gap: with 2 and 7 in use it is 8.
// Numbers count by value, so (0012) leads to 13, and 18446744073709551616 beats the longer text
// 018446744073709551615. Only whole names count, which leaves out "xreport_page_1(5).png" and
// "report_page_1(4).png.bak".
TEST(NumberedPath, PicksOneMoreThanTheLargestNumberInUse) {
    const std::vector<Case> cases = {
        {"plain", {"report_page_1.png"}, "report_page_1.png", "report_page_1(1).png"},
        {"largest counts, case ignored",
         {"report_page_1.png", "report_page_1(2).png", "Report_Page_1(7).PNG"},
         "report_page_1.png",
         "report_page_1(8).png"},
        {"leading zeros",
         {"report_page_1.png", "report_page_1(0012).png"},
         "report_page_1.png",
         "report_page_1(13).png"},
        {"not numbers or other suffix",
         {"report_page_1.png", "report_page_1(x).png", "report_page_1().png",
          "report_page_1(3).jpg", "report_page_1(4).png.bak", "xreport_page_1(5).png"},
         "report_page_1.png",
         "report_page_1(1).png"},
        {"folders count too", {"a.png", "a(4).png/"}, "a.png", "a(5).png"},
        {"parentheses in the name",
         {"Invoice (copy)_page_1.png", "Invoice (copy)_page_1(1).png"},
         "Invoice (copy)_page_1.png",
         "Invoice (copy)_page_1(2).png"},
        {"regex specials in the name",
         {"scan[2]+v1_page_1.png", "scanX2]+v1_page_1(6).png"},
         "scan[2]+v1_page_1.png",
         "scan[2]+v1_page_1(1).png"},
        {"dots in the base",
         {"a.pdf.docx", "a.pdf(2).docx", "a.pdf.docx(9).doc"},
         "a.pdf.docx",
         "a.pdf(3).docx"},
        {"no suffix", {"notes", "notes(3)"}, "notes", "notes(4)"},
        {"beyond 64 bits",
         {"big.png", "big(" + kForty9s + ").png"},
         "big.png",
         "big(" + kTenTo40 + ").png"},
        {"beyond 64 bits compared by value",
         {"v.png", "v(18446744073709551616).png", "v(018446744073709551615).png"},
         "v.png",
         "v(18446744073709551617).png"},
        {"non-ASCII letters must match exactly",
         {"Été.png", "été(5).png", "Été(2).png"},
         "Été.png",
         "Été(3).png"},
    };
    // A new folder for each case keeps the numbers of one from counting in the next.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Populate(dir.path(), c.existing);
        const ioPath folder(dir.path().toStdString());
        EXPECT_EQ(GetNumberedPath(folder / c.taken).string(), (folder / c.expected).string())
            << c.name;
    }
}

TEST(NumberedPath, EmptyOrMissingFolderStartsAtOne) {
    QTemporaryDir dir;
    const ioPath folder(dir.path().toStdString());
    const std::regex anyNumber(R"(x\((\d+)\)\.png)");
    EXPECT_EQ(GetNextAvaliableIndex(folder, anyNumber), "1");
    // A folder that doesn't exist is treated as an empty one, not as an error.
    EXPECT_EQ(GetNextAvaliableIndex(folder / "missing", anyNumber), "1");
}

TEST(NumberedPath, OnlyANonEmptyFirstGroupCounts) {
    QTemporaryDir dir;
    Populate(dir.path(), {"x().png", "y(5).png"});
    // Group 1 may stay out of the match or match nothing; such entries don't count.
    const std::regex optional(R"(x\((\d*)\)\.png|y\(5\)\.png)");
    // For "y(5).png" the second alternative matches and group 1 takes no part; for "x().png" it
    // matches nothing. If the 5 counted, the answer would be 6.
    EXPECT_EQ(GetNextAvaliableIndex(ioPath(dir.path().toStdString()), optional), "1");
}

TEST(NumberedPath, SeveralAtOnceAreWhatOneAfterTheOtherGives) {
    QTemporaryDir dir;
    // Scan(3).png counts despite its capital, so three names start at 4. They keep the spelling
    // asked for, "scan", and follow each other although none of the files is created in between.
    Populate(dir.path(), {"scan.png", "Scan(3).png"});
    const ioPath folder(dir.path().toStdString());
    std::vector<std::string> paths;
    for (const ioPath& path : Kestrix::PDF::Util::GetNumberedPaths(folder / "scan.png", 3))
        paths.push_back(path.string());
    EXPECT_EQ(paths, (std::vector<std::string>{(folder / "scan(4).png").string(),
                                               (folder / "scan(5).png").string(),
                                               (folder / "scan(6).png").string()}));
}
