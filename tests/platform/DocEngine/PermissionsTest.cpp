/*
 * Checks that the restrictions a document reports match the permissions qpdf wrote when encrypting
 * it. A plain one-page PDF is the source, qpdf makes encrypted copies of it, and PdfDocument opens
 * them with a password that decides which rights apply. Being encrypted and being restricted are
 * tested as separate facts.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class PermissionsTest : public EngineTest {};

struct Expected {
    // True means restricted, in the order the case table's braces fill them. The two print flags
    // exclude each other here: low-resolution printing sets printLow and leaves print false.
    bool editContent, editPages, extractPages, copy, print, printLow;
};

TEST_F(PermissionsTest, RestrictionsFollowTheEncryptionDictionary) {
    const std::string plain = WritePdf("plain.pdf", NumberedPages(1));
    struct Case {
        const char* name;
        std::vector<std::string> qpdfArguments;
        Expected expected;
    };
    // Forbidding all modification blocks content and page edits, while forbidding assembly blocks
    // page edits alone. The one extract switch drives both extractPages and copy.
    const Case cases[] = {
        {"all allowed", {"256"}, {false, false, false, false, false, false}},
        {"no modify", {"256", "--modify=none"}, {true, true, false, false, false, false}},
        {"no assemble", {"256", "--assemble=n"}, {false, true, false, false, false, false}},
        {"no extract", {"256", "--extract=n"}, {false, false, true, true, false, false}},
        {"no print", {"256", "--print=none"}, {false, false, false, false, true, false}},
        {"low print", {"256", "--print=low"}, {false, false, false, false, false, true}},
        {"rc4 40 no print", {"40", "--print=n"}, {false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".pdf");
        // The first flag lets qpdf write the 40-bit RC4 case, and the later "--" ends the
        // encryption options before the file names.
        std::vector<std::string> arguments{"--allow-weak-crypto", "--encrypt", "", "owner"};
        arguments.insert(arguments.end(), c.qpdfArguments.begin(), c.qpdfArguments.end());
        arguments.insert(arguments.end(), {"--", plain, path});
        const auto made = RunTool("qpdf", arguments);
        ASSERT_EQ(made.exitCode, 0) << c.name << ": " << made.errors;
        PdfDocument document{ioPath(path), ""};
        EXPECT_TRUE(document.IsProtected()) << c.name;
        EXPECT_EQ(document.IsEditContentProtected(), c.expected.editContent) << c.name;
        EXPECT_EQ(document.IsEditPagesProtected(), c.expected.editPages) << c.name;
        EXPECT_EQ(document.IsExtractingPagesProtected(), c.expected.extractPages) << c.name;
        EXPECT_EQ(document.IsCopyTextAndGraphicsProtected(), c.expected.copy) << c.name;
        EXPECT_EQ(document.IsPrintProtected(), c.expected.print) << c.name;
        EXPECT_EQ(document.IsPrintLowResolution(), c.expected.printLow) << c.name;
    }
}

// One locked file is opened with both passwords: the owner still sees it as protected but escapes
// the print limit that binds the user.
TEST_F(PermissionsTest, PlainDocumentsAndOwnersAreUnrestricted) {
    const std::string plain = WritePdf("plain.pdf", NumberedPages(1));
    const std::string locked = Path("locked.pdf");
    ASSERT_EQ(RunTool("qpdf", {"--encrypt", "user", "owner", "256", "--print=none", "--modify=none",
                               "--", plain, locked})
                  .exitCode,
              0);
    PdfDocument asOwner{ioPath(locked), "owner"};
    PdfDocument asUser{ioPath(locked), "user"};
    PdfDocument unencrypted{ioPath(plain), ""};
    EXPECT_TRUE(asOwner.IsProtected());
    EXPECT_FALSE(asOwner.IsPrintProtected());
    EXPECT_TRUE(asUser.IsPrintProtected());
    EXPECT_TRUE(asUser.IsEditContentProtected());
    EXPECT_FALSE(unencrypted.IsProtected());
    EXPECT_FALSE(unencrypted.IsPrintProtected() || unencrypted.IsEditPagesProtected() ||
                 unencrypted.IsCopyTextAndGraphicsProtected());
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
