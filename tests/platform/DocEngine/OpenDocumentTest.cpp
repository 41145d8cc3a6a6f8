/*
 * Checks how documents open: blank ones, protected ones with right and wrong passwords, damaged
 * files, and page trees whose claims do not hold. The inputs are PDFs built as strings by helpers,
 * then encrypted by qpdf or patched in place, and opened from disk. Failures are told apart by the
 * engine's error code and not by the message; where opening succeeds the page count is the main
 * evidence, in the damaged cases together with a load of the last page to show that it can be
 * reached.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PdfFixtures.h"
#include "docengine/EngineError.h"
#include "docengine/IAnnotation.h"
#include "docengine/PdfDocument.h"
#include "docengine/PdfiumInitializer.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class OpenDocumentTest : public EngineTest {
protected:
    // Opens and reports the engine code of the failure, 0 on success.
    unsigned long OpenCode(const std::string& path, const std::string& password,
                           std::string* message = nullptr) {
        // Only a Kestrix::Exception becomes a code; an exception of another type leaves the helper
        // and fails the test. On success the message stays as the caller passed it.
        try {
            PdfDocument document{ioPath(path), password};
            return 0;
        } catch (const Kestrix::Exception& error) {
            if (message) *message = error.what();
            return GetErrorCode(error);
        }
    }

    std::string Encrypted(const std::string& user, const std::string& owner,
                          const std::vector<PageSpec>& pages = NumberedPages(2),
                          const std::string& catalogExtra = "") {
        const std::string plain = WritePdf("plain.pdf", pages, catalogExtra);
        const std::string encrypted = Path("encrypted.pdf");
        const auto result =
            RunTool("qpdf", {"--encrypt", user, owner, "256", "--", plain, encrypted});
        // This is an EXPECT because a failing ASSERT returns without a value, which does not
        // compile in a function that returns a string.
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return encrypted;
    }
};

TEST_F(OpenDocumentTest, BlankDocumentHasNoPagesAndNoPath) {
    PdfDocument document;
    EXPECT_EQ(document.GetPageCount(), 0);
    EXPECT_TRUE(document.GetPath().empty());
    EXPECT_FALSE(document.IsProtected());
}

TEST_F(OpenDocumentTest, OpenedDocumentKnowsItsPathAndPages) {
    const std::string path = WritePdf("three.pdf", NumberedPages(3));
    PdfDocument document{ioPath(path), ""};
    EXPECT_EQ(document.GetPageCount(), 3);
    EXPECT_EQ(document.GetPath().string(), path);
}

TEST_F(OpenDocumentTest, PasswordTable) {
    const std::string path = Encrypted("user-secret", "owner-secret");
    struct Case {
        const char* name;
        std::string password;
        unsigned long code;
    };
    const Case cases[] = {
        {"none", "", ErrorCode::Password},
        {"wrong", "guess", ErrorCode::Password},
        {"user", "user-secret", 0},
        {"owner", "owner-secret", 0},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(OpenCode(path, c.password, &message), c.code) << c.name;
        // The empty password is left out because searching for an empty string succeeds at
        // position 0 of any message and would look like a leak. For the passwords that open the
        // file the message is empty and the check holds by itself.
        if (!c.password.empty())
            EXPECT_EQ(message.find(c.password), std::string::npos) << "password leaked: " << c.name;
    }
    PdfDocument document{ioPath(path), "user-secret"};
    EXPECT_EQ(document.GetPageCount(), 2);
    EXPECT_TRUE(document.IsProtected());
}

TEST_F(OpenDocumentTest, AProtectedDocumentReadsItsCatalogWithTheKeyOfItsPassword) {
    // A link on page 1 leads to the place the catalog names "two", on page 2.
    auto pages = NumberedPages(2);
    pages[0].annotations = "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest (two) >>";
    // Encryption covers the strings in a PDF as well, so the name in the catalog matches the
    // link's only once both are decrypted. PageObjectNumber(1) and the expected page 1 both count
    // from zero and mean the second page.
    const std::string path =
        Encrypted("user-secret", "owner-secret", pages,
                  "/Names << /Dests << /Names [(two) [" + std::to_string(PageObjectNumber(1)) +
                      " 0 R /Fit]] >> >>");
    PdfDocument document{ioPath(path), "user-secret"};
    const auto links = document.GetPage(0)->GetAnnotations();
    ASSERT_EQ(links.size(), 1u);
    auto* link = dynamic_cast<ILinkAnnotation*>(links[0].get());
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->GetActionKind(), ILinkAnnotation::Destination);
    EXPECT_EQ(link->GetDestination().page, 1);
}

TEST_F(OpenDocumentTest, BrokenFilesFailWithAClearCode) {
    const std::string good = MakePdf(NumberedPages(2));
    WriteFile(Path("empty.pdf"), "");
    WriteFile(Path("random.pdf"), std::string("\x13\x7f\x02 not a pdf at all \x99\x01", 24));
    WriteFile(Path("header-only.pdf"), "%PDF-1.7\n");
    WriteFile(Path("text.png.pdf"), "hello, world\n");

    const std::pair<const char*, unsigned long> failing[] = {
        {"missing.pdf", ErrorCode::File},    {"empty.pdf", ErrorCode::Format},
        {"random.pdf", ErrorCode::Format},   {"header-only.pdf", ErrorCode::Format},
        {"text.png.pdf", ErrorCode::Format},
    };
    for (const auto& [name, code] : failing) EXPECT_EQ(OpenCode(Path(name), ""), code) << name;
    EXPECT_EQ(OpenCode(m_folder.path().toStdString(), ""), ErrorCode::File) << "a folder";
    // Opening a pipe for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(Path("pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(OpenCode(Path("pipe.pdf"), ""), ErrorCode::File) << "a named pipe";
}

TEST_F(OpenDocumentTest, DamagedCrossReferenceIsRepairedWithAllPages) {
    std::string pdf = MakePdf(NumberedPages(3));
    const std::size_t xref = pdf.find("xref\n");
    // The search skips the keyword and its line end, 5 characters, and then swaps 10 characters
    // for 10 others. The file keeps its length and its offsets; just the content of the table is
    // wrong.
    pdf.replace(xref + 5, 10, "9 9\nBROKEN");  // garbage in the table itself
    WriteFile(Path("xref.pdf"), pdf);
    std::string truncated = MakePdf(NumberedPages(3));
    // Everything from the trailer on is cut, so the file no longer names its catalog or says where
    // the table starts.
    truncated.resize(truncated.find("trailer"));
    WriteFile(Path("truncated.pdf"), truncated);

    for (const char* name : {"xref.pdf", "truncated.pdf"}) {
        PdfDocument document{ioPath(Path(name)), ""};
        EXPECT_EQ(document.GetPageCount(), 3) << name;
        EXPECT_NO_THROW(document.GetPage(2)->GetTextObject()) << name;
    }
}

// A tree of two branches of three pages. The open counts the pages a lookup reaches, told from
// the counts on the way to the last page where they agree; where a node claims more than it
// lists, or the way leads back to a node passed, only the lookups tell.
TEST_F(OpenDocumentTest, ThePageCountIsWhatTheTreeReaches) {
    struct Case {
        const char* name;
        int rootCount;             // the root's claim; the tree holds 6
        std::string secondBranch;  // entries that override the branch's own
        int pages;
    };
    // In the third row the counts agree with each other, 3 + 5 = 8, but the second branch lists 3
    // pages, so 6 are reached. In the last two rows the second branch leads to object 2, the root
    // itself, and adds nothing to the 3 pages of the first.
    const Case cases[] = {
        {"honest", 6, "", 6},
        {"root claims more than its branches", 7, "", 6},
        {"a branch claims more than it lists", 8, "/Count 5", 6},
        {"a branch leads back to the root", 6, "/Kids [2 0 R]", 3},
        {"a branch lists the root as its pages", 6, "/Kids [2 0 R 2 0 R 2 0 R]", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The padding in the catalog makes room, so the objects after it keep their offsets.
        std::string pdf =
            MakePdf(NumberedPages(6), std::string(9, ' '), {{3, ""}, {3, c.secondBranch}});
        // The first match is the root's, since the branches claim 3 or 5. A one-digit claim, as in
        // each row here, is as long as the old text and takes nothing from the padding; a
        // two-digit one would take one space.
        const std::size_t count = pdf.find("/Count 6");
        ASSERT_NE(count, std::string::npos);
        const std::string claim = "/Count " + std::to_string(c.rootCount);
        pdf.replace(count, 8, claim);
        pdf.erase(pdf.find(std::string(9, ' ')), claim.size() - 8);
        const std::string path = Path("tree.pdf");
        WriteFile(path, pdf);
        PdfDocument document{ioPath(path), ""};
        EXPECT_EQ(document.GetPageCount(), c.pages);
        EXPECT_NO_THROW(document.GetPage(std::uint32_t(c.pages - 1))->GetSize());
    }
}

TEST_F(OpenDocumentTest, DocumentsNeedAnInitialisedThread) {
    // A failing EXPECT does not leave the test, so the engine is initialised again either way and
    // what runs next on this thread finds it ready.
    PdfiumInitializer::Instance().Uninitialize();
    EXPECT_THROW(PdfDocument{}, Kestrix::Exception);
    PdfiumInitializer::Instance().InitLibrary();
    EXPECT_NO_THROW(PdfDocument{});
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
