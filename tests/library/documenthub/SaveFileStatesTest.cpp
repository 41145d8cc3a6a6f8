#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <functional>

#include "HubFixture.h"
#include "Tools.h"
#include "docengine/EngineError.h"
#include "kestrix/Exception.h"

namespace Folvex::Test {
namespace {

struct Status {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool isLink = false;
};

Status StatusOf(const std::string& path) {
    struct stat info {};
    Status status;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) status.isLink = true;
    if (::stat(path.c_str(), &info) == 0)
        status = {mode_t(info.st_mode & 07777), info.st_uid, info.st_gid, status.isLink};
    return status;
}

class SaveFileStatesTest : public HubTest {
protected:
    std::string Encrypted(const std::string& name, const std::vector<std::string>& how) {
        const std::string plain = WritePdf(name + ".plain", NumberedPages(3));
        const std::string path = PathOf(name);
        // RC4 is what older files use, so qpdf is told to write it.
        std::vector<std::string> arguments = {"--allow-weak-crypto", "--encrypt", "user", "owner"};
        arguments.insert(arguments.end(), how.begin(), how.end());
        arguments.insert(arguments.end(), {"--", plain, path});
        EXPECT_EQ(RunTool("qpdf", arguments).exitCode, 0);
        QFile::remove(QString::fromStdString(plain));
        return path;
    }
    std::string Encryption(const std::string& path) {
        return RunTool("qpdf", {"--password=user", "--show-encryption", path}).output;
    }
    std::string PageCount(const std::string& path) {
        return RunTool("qpdf", {"--password=user", "--show-npages", path}).output;
    }
    std::vector<std::string> FilesInFolder() {
        std::vector<std::string> names;
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System))
            names.push_back(name.toStdString());
        return names;
    }
};

// Each case opens `opened`, deletes a page of three and saves; the file that holds the content
// is `file` (the link's target for a link).
TEST_F(SaveFileStatesTest, SavingKeepsModeOwnerLinkAndProtection) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // returns the path to open
        std::string file;
    };
    const std::vector<Case> cases = {
        {"private",
         [&] {
             const std::string path = WritePdf("private.pdf", NumberedPages(3));
             ::chmod(path.c_str(), 0600);
             return path;
         },
         PathOf("private.pdf")},
        {"someone else's",
         [&] {
             const std::string path = WritePdf("shared.pdf", NumberedPages(3));
             EXPECT_EQ(::chown(path.c_str(), 65534, 65534), geteuid() == 0 ? 0 : -1);
             ::chmod(path.c_str(), 0666);
             return path;
         },
         PathOf("shared.pdf")},
        {"linked",
         [&] {
             WritePdf("target.pdf", NumberedPages(3));
             EXPECT_EQ(::symlink("target.pdf", PathOf("link.pdf").c_str()), 0);
             return PathOf("link.pdf");
         },
         PathOf("target.pdf")},
        {"AES-256",
         [&] {
             return Encrypted("aes.pdf", {"256", "--print=low", "--modify=none"});
         },
         PathOf("aes.pdf")},
        {"RC4-128",
         [&] {
             return Encrypted("rc4.pdf", {"128", "--use-aes=n", "--extract=n"});
         },
         PathOf("rc4.pdf")},
    };
    for (const Case& c : cases) {
        const std::string opened = c.prepare();
        const Status before = StatusOf(opened);
        const std::string protection = Encryption(c.file);
        const std::int64_t id = Open(opened, "user");
        ASSERT_GE(id, 0) << c.name;
        Get(m_hub->DeletePages(id, {1}));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id))) << c.name;

        const Status after = StatusOf(opened);
        EXPECT_EQ(after.mode, before.mode) << c.name;
        EXPECT_EQ(after.owner, before.owner) << c.name;
        EXPECT_EQ(after.group, before.group) << c.name;
        EXPECT_EQ(after.isLink, before.isLink) << c.name;
        EXPECT_EQ(Encryption(c.file), protection) << c.name;
        EXPECT_EQ(PageCount(c.file), "2\n") << c.name;
        Get(m_hub->CloseDoument(id));
    }
    // Saving under a new name is the road to a copy without protection.
    const std::int64_t id = Open(PathOf("aes.pdf"), "user");
    ASSERT_TRUE(Get(m_hub->SaveDocumentAs(id, PathOf("open copy.pdf"))));
    EXPECT_NE(Encryption(PathOf("open copy.pdf")).find("not encrypted"), std::string::npos);
}

TEST_F(SaveFileStatesTest, ReadOnlyFileIsRefusedAndUntouched) {
    const std::string path = WritePdf("read-only.pdf", NumberedPages(3));
    const std::string original = ReadFile(path);
    const std::int64_t id = Open(path);
    ::chmod(path.c_str(), 0444);
    Get(m_hub->DeletePages(id, {0}));
    EXPECT_FALSE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(StatusOf(path).mode, mode_t(0444));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"read-only.pdf"});
}

// Another program rewrote the file in place (as a LaTeX run does) or replaced it: a save over it
// is refused with its own error and the other program's file stays. A copy elsewhere is refused
// only when the document's own bytes were overwritten, since it would be a mix.
TEST_F(SaveFileStatesTest, FileChangedByAnotherProgramIsNotOverwritten) {
    const struct {
        const char* name;
        bool inPlace;
    } cases[] = {{"rewritten", true}, {"replaced", false}};
    for (const auto& c : cases) {
        const std::string path = WritePdf(std::string(c.name) + ".pdf", NumberedPages(4));
        const std::int64_t id = Open(path);
        Get(m_hub->DeletePages(id, {0}));
        const std::string theirs = BuildPdf(NumberedPages(7));
        if (c.inPlace) {
            ASSERT_TRUE(WriteFile(path, theirs));
        } else {
            ASSERT_TRUE(WriteFile(path + ".new", theirs));
            ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
        }
        try {
            Get(m_hub->SaveDocument(id));
            ADD_FAILURE() << c.name << ": the save went ahead";
        } catch (const Kestrix::Exception& error) {
            EXPECT_EQ(Kestrix::PDF::Pdfium::GetErrorCode(error),
                      Kestrix::PDF::Pdfium::ErrorCode::FileChanged)
                << c.name;
        }
        EXPECT_EQ(ReadFile(path), theirs) << c.name;

        const std::string copy = PathOf(std::string(c.name) + "-copy.pdf");
        std::future<bool> saveAs = m_hub->SaveDocumentAs(id, copy);
        if (c.inPlace) {
            EXPECT_THROW(Get(saveAs), Kestrix::Exception);
        } else {
            EXPECT_TRUE(Get(saveAs));
            EXPECT_EQ(PageTexts(copy), (std::vector<std::string>{"Page 2", "Page 3", "Page 4"}));
        }
    }
}

TEST_F(SaveFileStatesTest, SaveRemovesTemporaryFilesOfAnInterruptedSave) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(2));
    const std::pair<const char*, const char*> leftovers[] = {
        {"doc.pdf.saving-Ab12Cd", ""},                       // killed before writing
        {"doc.pdf.saving-Qw34Er", "%PDF-1.7\n1 0 obj\n<<"},  // killed while writing
        {"doc.pdf.saving-Zx56Cv", "the user's own notes"},   // our name, not our content
        {"doc.pdf.backup", "%PDF-1.7\n"},                    // the user's copy
        {"other.pdf.saving-Ab12Cd", ""},                     // another document's
    };
    for (const auto& [name, content] : leftovers) ASSERT_TRUE(WriteFile(PathOf(name), content));
    const std::int64_t id = Open(path);
    Get(m_hub->DeletePages(id, {0}));
    ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(FilesInFolder(),
              (std::vector<std::string>{"doc.pdf", "doc.pdf.backup", "doc.pdf.saving-Zx56Cv",
                                        "other.pdf.saving-Ab12Cd"}));
}

}  // namespace
}  // namespace Folvex::Test
