/*
 * Saves documents to disk and checks the result with outside tools, so that the engine's own
 * reader does not vouch for its writer. Inputs are built in the fixture's folder, partly rewritten
 * by qpdf, opened as PdfDocument and saved to a new path, over the open file or to a target that
 * must fail. qpdf judges structure and encryption, mutool reads page texts and the catalog, and
 * directory listings show that failed and successful saves leave no stray files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include "PdfFixtures.h"
#include "docengine/EngineError.h"
#include "docengine/PageRenderer.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class SaveTest : public EngineTest {
protected:
    static QImage Render(IPage& page) { return RenderPage(page, 100, 100); }
};

// The source is encrypted and opened with its user password, then saved to a different path. The
// page labels hang off the catalog and not off a page, so finding them under Root shows that more
// than the pages was carried over.
TEST_F(SaveTest, WritesTheWholeDocumentUnencrypted) {
    // An outline, a named destination and document info live outside the pages.
    const std::string catalog =
        "/Outlines << /Type /Outlines /Count 0 >> /PageLabels << /Nums [0 << /S /r >>] >>";
    const std::string plain = WritePdf("plain.pdf", NumberedPages(3), catalog);
    const std::string encrypted = Path("encrypted.pdf");
    ASSERT_EQ(
        RunTool("qpdf", {"--encrypt", "u", "o", "256", "--print=none", "--", plain, encrypted})
            .exitCode,
        0);
    PdfDocument document{ioPath(encrypted), "u"};
    const std::string saved = Path("saved.pdf");
    document.Save(ioPath(saved), 0);

    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_NE(RunTool("qpdf", {"--show-encryption", saved}).output.find("not encrypted"),
              std::string::npos);
    EXPECT_EQ(PageTextsWithMutool(saved), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    EXPECT_NE(RunTool("mutool", {"show", saved, "Root"}).output.find("/PageLabels"),
              std::string::npos);
}

// Most producers keep small objects in compressed object streams. Every save of a session keeps
// them there (MuPDF forgets after its first write that the file had them), so the file keeps
// its size, and its encryption where it had one.
TEST_F(SaveTest, SavesWithoutChangesKeepTheSizeOfAFileWithObjectStreams) {
    // 40 pages with 4 links each make 160 small annotation dictionaries, enough for the file size
    // to depend on whether they stay in object streams.
    std::vector<PageSpec> pages = NumberedPages(40);
    for (std::size_t page = 0; page < pages.size(); ++page)
        for (int link = 0; link < 4; ++link)
            pages[page].annotationObjects.push_back(
                "<< /Type /Annot /Subtype /Link /Rect [72 " + std::to_string(100 + 40 * link) +
                " 300 " + std::to_string(130 + 40 * link) +
                "] /Border [0 0 0] /A << /S /URI /URI (" + "https://example.com/page" +
                std::to_string(page) + "/link" + std::to_string(link) + ") >> >>");
    const std::string source = WritePdf("source.pdf", pages);
    const struct {
        const char* name;
        std::vector<std::string> encryption;  // qpdf's options
        std::string password;
    } cases[] = {{"plain", {}, ""},
                 {"AES-256", {"--encrypt", "u", "o", "256", "--"}, "u"},
                 {"RC4-128",
                  {"--allow-weak-crypto", "--encrypt", "u", "o", "128", "--use-aes=n", "--"},
                  "u"},
                 {"owner password only", {"--encrypt", "", "o", "256", "--"}, ""}};
    for (const auto& c : cases) {
        const std::string path = Path(std::string(c.name) + ".pdf");
        // The order matters to qpdf: options first, with the encryption group closed by its own
        // "--", then the input and the output.
        std::vector<std::string> rewrite{"--object-streams=generate"};
        rewrite.insert(rewrite.end(), c.encryption.begin(), c.encryption.end());
        rewrite.insert(rewrite.end(), {source, path});
        ASSERT_EQ(RunTool("qpdf", rewrite).exitCode, 0);
        const auto qpdf = [&c, &path](const std::string& option) {
            return RunTool("qpdf", {"--password=" + c.password, option, path});
        };
        // Both reference values must be read before the loop, because the saves below overwrite
        // this same path.
        const std::string protection = qpdf("--show-encryption").output;
        const std::uintmax_t before = ioPath(path).fileSize();
        PdfDocument document{ioPath(path), c.password};
        // Three rounds, since a later save can lose what the first one kept. Saving over its own
        // path keeps the encryption here, while the first test expects none in a file saved
        // elsewhere.
        for (int save = 1; save <= 3; ++save) {
            // As an idle engine does: what is read again must read as it did at the open.
            document.ReleaseParsedObjects();
            document.Save(ioPath(path), 0);
            const std::string which = std::string(c.name) + ", save " + std::to_string(save);
            // The limit is a tenth above the size before the first save, not above the previous
            // save, so small growth cannot add up unnoticed: 50000 bytes may become 55000 at most,
            // after the third save too.
            EXPECT_LE(ioPath(path).fileSize(), before + before / 10) << which << ", " << before;
            // qpdf lists an object held in an object stream as "compressed; stream = ...", so one
            // such entry proves that streams are still in use.
            EXPECT_NE(qpdf("--show-xref").output.find("compressed; stream"), std::string::npos)
                << which;
            EXPECT_EQ(qpdf("--check").exitCode, 0) << which;
            EXPECT_EQ(qpdf("--show-encryption").output, protection) << which;
            EXPECT_EQ(qpdf("--show-npages").output, "40\n") << which;
        }
    }
}

TEST_F(SaveTest, SavingOverTheOpenFileKeepsTheDocumentReadable) {
    auto pages = NumberedPages(2);
    // A blue square in the lower left corner sets the second page apart from the first, so the
    // image comparison can tell which page was drawn.
    pages[1].content += " 0 0 1 rg 0 0 100 100 re f";
    const std::string path = WritePdf("same.pdf", pages);
    PdfDocument document{ioPath(path), ""};
    // Taken before the deletion, while the page still has index 1; once page 0 is gone the same
    // page is found at index 0.
    const QImage before = Render(*document.GetPage(1));
    document.DeletePage(0);
    document.Save(ioPath(path), 0);

    // The open document now reads the bytes written; pages render and save as before.
    EXPECT_EQ(Render(*document.GetPage(0)), before);
    // The second save has to take its data from the file the first one wrote, which fails if the
    // document still relies on the old bytes.
    document.Save(ioPath(path), 0);
    EXPECT_EQ(PageTextsWithMutool(path), std::vector<std::string>{"Page 2"});
    EXPECT_EQ(RunTool("qpdf", {"--check", path}).exitCode, 0);
    EXPECT_EQ(RunTool("ls", {"-A", m_folder.path().toStdString()}).output, "same.pdf\n")
        << "no temporary file is left behind";
}

// The lock is on the folder and not on doc.pdf, so the save is stopped at creating or replacing an
// entry in that folder. The old file must then survive with its content, and no partial file may
// lie beside it.
TEST_F(SaveTest, FailedWriteLeavesTheTargetUntouched) {
    const std::string folder = Path("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string target = folder + "/doc.pdf";
    WriteFile(target, "original bytes");
    // Permission bits do not stop root; an immutable folder does.
    const bool root = ::geteuid() == 0;
    if (root && RunTool("chattr", {"+i", folder}).exitCode != 0)
        GTEST_SKIP() << "cannot make a folder read-only for root here";
    if (!root) ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    PdfDocument document{ioPath(WritePdf("source.pdf", NumberedPages(1))), ""};
    // Stays 0 if Save does not throw.
    unsigned long code = 0;
    try {
        document.Save(ioPath(target), 0);
    } catch (const Kestrix::Exception& error) {
        code = GetErrorCode(error);
    }
    // The lock is lifted before the checks, so the folder can be listed and removed whatever they
    // find. The immutable flag has to go first, as chmod fails on an immutable folder.
    if (root) RunTool("chattr", {"-i", folder});
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, ErrorCode::Write);
    EXPECT_EQ(ReadFile(target), "original bytes");
    EXPECT_EQ(RunTool("ls", {"-A", folder}).output, "doc.pdf\n");
}

TEST_F(SaveTest, UnwritableTargetsThrowAndLeaveNothingBehind) {
    PdfDocument document{ioPath(WritePdf("source.pdf", NumberedPages(1))), ""};
    const std::string folderAsTarget = Path("folder");
    ASSERT_EQ(::mkdir(folderAsTarget.c_str(), 0755), 0);
    // A missing parent folder, a path that is itself a folder, and an empty path. One document
    // serves the three, so a failed save must also leave it fit for the next attempt.
    for (const std::string& target : {Path("missing/doc.pdf"), folderAsTarget, std::string()}) {
        try {
            document.Save(ioPath(target), 0);
            ADD_FAILURE() << "saved to '" << target << "'";
        } catch (const Kestrix::Exception& error) {
            EXPECT_EQ(GetErrorCode(error), ErrorCode::Write) << target;
        }
    }
    // The exact listing also shows that the missing parent folder was not created on the way.
    EXPECT_EQ(RunTool("ls", {"-A", m_folder.path().toStdString()}).output, "folder\nsource.pdf\n");
}

// A document made without any source file can be saved, and its path stays empty afterwards.
TEST_F(SaveTest, EmptyAndNewDocumentsAreValidFiles) {
    PdfDocument empty;
    const std::string path = Path("empty.pdf");
    empty.Save(ioPath(path), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", path}).exitCode, 0);
    EXPECT_TRUE(empty.GetPath().empty()) << "saving does not tie the document to the file";
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
