/*
 * Tests saving and exporting documents, including targets that cannot be written. Results are
 * judged from outside the hub, by qpdf, mutool, the page texts and the bytes on disk. A successful
 * SaveDocumentAs makes its target the document's path, while a failed save must leave the path,
 * the file on disk and the unsaved changes as they were.
 */
#include <QDir>
#include <QFile>
#include <QImage>

#include "HubFixture.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

class SaveDocumentTest : public HubTest {
protected:
    // Takes the numbers as printed, counting from 1, whereas the hub's page indexes count from 0:
    // after deleting index 0 of three pages, Numbered({2, 3}) is left.
    std::vector<std::string> Numbered(std::initializer_list<int> numbers) {
        std::vector<std::string> texts;
        for (int n : numbers) texts.push_back("Page " + std::to_string(n));
        return texts;
    }
};

TEST_F(SaveDocumentTest, DocumentsWithoutPathNeedOne) {
    const std::int64_t id = NewDocument(2);
    EXPECT_FALSE(Get(m_hub->SaveDocument(id)));
    EXPECT_FALSE(Get(m_hub->SaveDocumentAs(id, "")));
    // A refused save must not leave a file behind, not even a temporary one.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());

    const std::string target = PathOf("new.pdf");
    EXPECT_TRUE(Get(m_hub->SaveDocumentAs(id, target)));
    EXPECT_EQ(m_hub->GetDocumentPath(id).string(), target);
    EXPECT_TRUE(QpdfAccepts(target));
    // qpdf prints the page count followed by a newline.
    EXPECT_EQ(RunTool("qpdf", {"--show-npages", target}).output, "2\n");
    // From now on a plain save writes there.
    Get(m_hub->DeletePages(id, {0}));
    EXPECT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(RunTool("qpdf", {"--show-npages", target}).output, "1\n");
}

TEST_F(SaveDocumentTest, EmptyDocumentSavesAsValidPdfWithoutPages) {
    const std::int64_t id = NewDocument(0);
    const std::string target = PathOf("empty.pdf");
    EXPECT_TRUE(Get(m_hub->SaveDocumentAs(id, target)));
    EXPECT_EQ(RunTool("qpdf", {"--show-npages", target}).output, "0\n");
}

TEST_F(SaveDocumentTest, UnknownDocumentsAreNotSaved) {
    EXPECT_FALSE(Get(m_hub->SaveDocument(-1)));
    EXPECT_FALSE(Get(m_hub->SaveDocumentAs(7, PathOf("x.pdf"))));
    EXPECT_FALSE(Get(m_hub->ExportPagesTo(-1, {0}, PathOf("y.pdf"))));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

// Saving over the file that the open document reads from, then going on rendering and
// saving it, keeps every page intact.
TEST_F(SaveDocumentTest, SaveOverTheOpenFileThenKeepWorking) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(4));
    const std::int64_t id = Open(path);
    // Turns the page that prints "Page 2", which remains to the end, so the last check can look
    // for its rotation after two saves.
    Get(m_hub->RotatePage(id, 1, IPDFProvider::RotateClockwise));
    ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(PageTexts(path), Numbered({1, 2, 3, 4}));
    // The file that the document was opened from has just been replaced; rendering every page
    // shows that their content is still reachable.
    for (std::uint32_t page = 0; page < 4; ++page)
        EXPECT_FALSE(Get(m_hub->GeneratePageImage(id, page, 60, 80)).isNull()) << page;
    Get(m_hub->DeletePages(id, {0}));
    ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(PageTexts(path), Numbered({2, 3, 4}));
    // The rotation was set before the first save and has to survive the second one too.
    EXPECT_NE(RunTool("mutool", {"pages", path}).output.find("<Rotate v=\"90\""),
              std::string::npos);
    // Only the target remains: the temporary file of each save is gone.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(SaveDocumentTest, UnwritableTargetsFailAndLeaveTheOriginal) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(3));
    const std::string original = ReadFile(path);
    const std::int64_t id = Open(path);
    // An unsaved change makes the open document differ from the file, so a failed save that
    // touched the original would show in the byte comparison.
    Get(m_hub->DeletePages(id, {0}));
    // A folder that already bears the target's name, which a saved file cannot replace.
    QDir(m_dir.path()).mkdir("folder.pdf");
    for (const std::string& target :
         {PathOf("missing/doc.pdf"), PathOf("folder.pdf"), std::string("/proc/doc.pdf")}) {
        EXPECT_FALSE(Get(m_hub->SaveDocumentAs(id, target))) << target;
        // A failed save must not switch the document to the new path, or the next plain save would
        // go there.
        EXPECT_EQ(m_hub->GetDocumentPath(id).string(), path);
    }
    EXPECT_FALSE(Get(m_hub->ExportPagesTo(id, {0}, PathOf("missing/x.pdf"))));
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(SaveDocumentTest, SaveIntoReadOnlyFolderFailsAndKeepsTheOriginal) {
    QDir(m_dir.path()).mkdir("locked");
    const std::string folder = PathOf("locked");
    const std::string path = folder + "/doc.pdf";
    ASSERT_TRUE(WriteFile(path, BuildPdf(NumberedPages(3))));
    const std::string original = ReadFile(path);
    const std::int64_t id = Open(path);
    Get(m_hub->DeletePages(id, {1}));

    QFile::setPermissions(QString::fromStdString(folder),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    bool immutable = false;
    // The probe shows whether the permissions really stop this process. Where they do not, the
    // immutable flag is tried, and without that the test is skipped.
    if (WriteFile(folder + "/probe", "x")) {  // permissions do not bind root
        // Has to happen before the flag is set, since nothing can be removed from an immutable
        // folder, and the probe would spoil the file count below.
        QFile::remove(QString::fromStdString(folder + "/probe"));
        immutable = RunTool("chattr", {"+i", folder}).exitCode == 0;
        if (!immutable) GTEST_SKIP() << "cannot make a folder read-only here";
    }
    EXPECT_FALSE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(ReadFile(path), original);
    // Hidden files are counted as well, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The flag goes first, because the permissions of an immutable folder cannot be changed.
    if (immutable) RunTool("chattr", {"-i", folder});
    QFile::setPermissions(QString::fromStdString(folder),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The document is still open and can be saved elsewhere.
    EXPECT_TRUE(Get(m_hub->SaveDocumentAs(id, PathOf("elsewhere.pdf"))));
    // Page 2 was deleted before the failed save, so that change must still be in the document.
    EXPECT_EQ(PageTexts(PathOf("elsewhere.pdf")), Numbered({1, 3}));
}

TEST_F(SaveDocumentTest, ExportWritesListedPagesInOrderAndLeavesTheDocument) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(3));
    const std::int64_t id = Open(path);
    const std::string target = PathOf("export.pdf");
    // The list order decides the order in the file: index 2 comes first and prints "Page 3".
    EXPECT_TRUE(Get(m_hub->ExportPagesTo(id, {2, 0}, target)));
    EXPECT_TRUE(QpdfAccepts(target));
    EXPECT_EQ(PageTexts(target), Numbered({3, 1}));
    EXPECT_EQ(m_hub->GetPageCount(id), 3);
    // Unlike SaveDocumentAs, an export leaves the document tied to its own file.
    EXPECT_EQ(m_hub->GetDocumentPath(id).string(), path);

    // An empty list, an index past the end, and a valid index beside a bad one: each is refused as
    // a whole, without writing the valid page.
    for (const std::vector<std::uint32_t>& pages :
         {std::vector<std::uint32_t>{}, std::vector<std::uint32_t>{3}, {0, 9}}) {
        EXPECT_FALSE(Get(m_hub->ExportPagesTo(id, pages, PathOf("bad.pdf"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("bad.pdf"))));
    }
}

// Deleting a page that one link leads to leaves that link without a place and every other
// link working, in the open document and in the saved file.
TEST_F(SaveDocumentTest, LinksBetweenRemainingPagesWorkAfterDeletingAndSaving) {
    auto pages = NumberedPages(4);
    // Leads to index 1, the page to be deleted. The next link leads to index 3, which becomes 2,
    // and the last one sits on index 2, which becomes 1.
    pages[0].links.push_back({100, 100, 200, 200, "", 1, 72, 700, 0});
    pages[0].links.push_back({300, 100, 400, 200, "", 3, 72, 500, 0});
    pages[2].links.push_back({100, 100, 200, 200, "", 0, 72, 600, 0});
    const std::string path = WritePdf("linked.pdf", pages);
    std::int64_t id = Open(path);
    Get(m_hub->DeletePages(id, {1}));
    // Round 0 looks at the open document after the deletion, round 1 at the file saved and
    // reopened at the end of round 0.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(Get(m_hub->IsInsideLinkArea(id, 0, 150, 150))) << round;
        EXPECT_TRUE(Get(m_hub->IsInsideLinkArea(id, 0, 350, 150))) << round;
        EXPECT_EQ(Get(m_hub->HandleLink(id, 0, 350, 150)).page, 2) << round;
        EXPECT_EQ(Get(m_hub->HandleLink(id, 1, 150, 150)).page, 0) << round;
        ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
        id = Open(path);
    }
    EXPECT_EQ(PageTexts(path), Numbered({1, 3, 4}));
}

// A saved copy of an encrypted document opens without a password; links survive a save.
TEST_F(SaveDocumentTest, SavedFileIsUnencryptedAndKeepsLinks) {
    auto pages = NumberedPages(3);
    pages[2].links.push_back({100, 100, 300, 200, "", 0, 72, 700, 0});
    const std::string plain = WritePdf("plain.pdf", pages);
    const std::string locked = PathOf("locked.pdf");
    // Sets the user password "u" and the owner password "o"; the source is opened with the first.
    ASSERT_EQ(RunTool("qpdf", {"--encrypt", "u", "o", "256", "--", plain, locked}).exitCode, 0);
    const std::int64_t id = Open(locked, "u");
    const std::string target = PathOf("open.pdf");
    ASSERT_TRUE(Get(m_hub->SaveDocumentAs(id, target)));
    // Opened without a password, which works because the saved copy is no longer encrypted.
    const std::int64_t saved = Open(target);
    EXPECT_FALSE(m_hub->IsProtected(saved));
    EXPECT_EQ(Get(m_hub->HandleLink(saved, 2, 150, 150)).page, 0);
}

}  // namespace
}  // namespace Folvex::Test
