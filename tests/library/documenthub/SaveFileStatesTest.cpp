#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <ctime>
#include <functional>
#include <set>

#include "BackgroundWork.h"
#include "HubFixture.h"
#include "SourceFile.h"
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

// The inodes of the files this process has open that hold bytes of `path` as it is now or that
// no name reaches any more (a private copy, or a file replaced while open).
std::set<ino_t> OpenFilesOf(const std::string& path) {
    struct stat named {};
    const bool exists = ::stat(path.c_str(), &named) == 0;
    std::set<ino_t> held;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        struct stat info {};
        if (::stat(("/proc/self/fd/" + fd.toStdString()).c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (info.st_nlink == 0 || (exists && info.st_ino == named.st_ino)) held.insert(info.st_ino);
    }
    return held;
}

// Whether this process has a file open that no name reaches: a private copy of a document.
bool HoldsUnnamedFile() {
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        struct stat info {};
        if (::stat(("/proc/self/fd/" + fd.toStdString()).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_nlink == 0)
            return true;
    }
    return false;
}

using Kestrix::PDF::Pdfium::SourcePlacement;

// The two ways the engine reads an open document, whichever the machine's disks would choose.
const struct Placement {
    const char* name;
    SourcePlacement placement;
} kPlacements[] = {{"private copy", SourcePlacement::PrivateCopy},
                   {"file itself", SourcePlacement::FileItself}};

class SaveFileStatesTest : public HubTest {
protected:
    ~SaveFileStatesTest() override {
        Kestrix::PDF::Pdfium::PinSourcePlacement(SourcePlacement::ByRoom);
        qputenv("XDG_CACHE_HOME", m_cache);
    }
    // Private copies go into a cache folder of the test's own.
    void ReadDocumentsFrom(SourcePlacement placement) {
        Kestrix::PDF::Pdfium::PinSourcePlacement(placement);
        QDir(m_dir.path()).mkdir("cache");
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(PathOf("cache")));
    }
    // Opens `path` as it is read in `placement`; returns once the document knows what the file
    // held, so that a change after it counts as one.
    std::int64_t OpenReadFrom(const std::string& path, const Placement& placement) {
        ReadDocumentsFrom(placement.placement);
        const std::int64_t id = Open(path);
        EXPECT_EQ(HoldsUnnamedFile(), placement.placement == SourcePlacement::PrivateCopy)
            << placement.name;
        Kestrix::PDF::Pdfium::FinishBackgroundWork();
        return id;
    }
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

    const QByteArray m_cache = qgetenv("XDG_CACHE_HOME");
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
        {"private, with object streams",
         [&] {
             const std::string plain = WritePdf("packed.plain", NumberedPages(3));
             const std::string path = PathOf("packed.pdf");
             EXPECT_EQ(RunTool("qpdf", {"--object-streams=generate", plain, path}).exitCode, 0);
             QFile::remove(QString::fromStdString(plain));
             ::chmod(path.c_str(), 0600);
             return path;
         },
         PathOf("packed.pdf")},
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

// Another program touched, rewrote (as a LaTeX run does), replaced or deleted the open file.
// A save over it goes ahead unless that would lose the other program's bytes; a copy elsewhere
// holds what the user opened plus the edits, never a mix with what is there now: read from the
// file itself, a document whose file was rewritten in place can no longer be copied.
TEST_F(SaveFileStatesTest, SavingAfterAnotherProgramChangedTheFile) {
    const std::string ours = BuildPdf(NumberedPages(4));
    std::string sameSize = ours;
    sameSize.replace(sameSize.find("(Page 3)"), 8, "(Page 8)");
    const std::string otherSize = BuildPdf(NumberedPages(7));
    const std::vector<std::string> edited = {"Page 2", "Page 3", "Page 4"};
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
        bool saveGoesAhead;
        bool rewritesInPlace;
    } cases[] = {
        {"touched",
         [](const std::string& path) { ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }, true,
         false},
        {"rewritten with the same bytes", [&](const std::string& path) { WriteFile(path, ours); },
         true, false},
        {"rewritten, same size", [&](const std::string& path) { WriteFile(path, sameSize); }, false,
         true},
        {"rewritten, other size", [&](const std::string& path) { WriteFile(path, otherSize); },
         false, true},
        {"replaced",
         [&](const std::string& path) {
             WriteFile(path + ".new", otherSize);
             ::rename((path + ".new").c_str(), path.c_str());
         },
         false, false},
        {"replaced by the same bytes",
         [&](const std::string& path) {
             WriteFile(path + ".new", ours);
             ::rename((path + ".new").c_str(), path.c_str());
         },
         true, false},
        {"deleted", [](const std::string& path) { ::unlink(path.c_str()); }, true, false},
    };
    const struct {
        const char* name;
        bool overItself;
        std::function<BridgeFuture<bool>(std::int64_t id, const std::string& copy)> write;
    } roads[] = {
        {"Save", true,
         [&](std::int64_t id, const std::string&) { return m_hub->SaveDocument(id); }},
        {"Save As", false,
         [&](std::int64_t id, const std::string& copy) { return m_hub->SaveDocumentAs(id, copy); }},
        {"page export", false,
         [&](std::int64_t id, const std::string& copy) {
             return m_hub->ExportPagesTo(id, {0, 1, 2}, copy);
         }},
    };
    for (const Placement& placement : kPlacements) {
        for (const auto& c : cases) {
            for (const auto& road : roads) {
                const std::string what =
                    std::string(placement.name) + ", " + c.name + ", " + road.name;
                const std::string path = PathOf("doc.pdf");
                const std::string copy = PathOf("copy.pdf");
                ASSERT_TRUE(WriteFile(path, ours));
                // Written a while ago, so that any change now shows in the file's time.
                const timespec earlier[] = {{0, UTIME_OMIT}, {::time(nullptr) - 100, 0}};
                ::utimensat(AT_FDCWD, path.c_str(), earlier, 0);
                const std::int64_t id = OpenReadFrom(path, placement);
                Get(m_hub->DeletePages(id, {0}));
                c.change(path);
                const std::string theirs = ReadFile(path);

                const unsigned long refusal = RefusalOf(road.write(id, copy));
                const bool mixes =
                    c.rewritesInPlace && placement.placement == SourcePlacement::FileItself;
                // Refused over the file alone, the changes can still go elsewhere; refused as
                // a mix, they can go nowhere, and the refusal must not suggest otherwise.
                if (mixes) {
                    EXPECT_EQ(refusal, Kestrix::PDF::Pdfium::ErrorCode::SourceRewritten) << what;
                } else if (road.overItself && !c.saveGoesAhead) {
                    EXPECT_EQ(refusal, Kestrix::PDF::Pdfium::ErrorCode::FileChanged) << what;
                }
                if ((road.overItself && !c.saveGoesAhead) || mixes) {
                    EXPECT_EQ(ReadFile(path), theirs) << what;
                    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy))) << what;
                } else {
                    EXPECT_EQ(refusal, 0u) << what;
                    EXPECT_EQ(PageTexts(road.overItself ? path : copy), edited) << what;
                }
                Get(m_hub->CloseDoument(id));
                ::unlink(path.c_str());
                ::unlink(copy.c_str());
            }
        }
    }
}

// After a save over its file the document is read from the bytes written, however it read the
// bytes it had opened: what held those goes, later saves write what the user sees, and the file
// is still guarded against other programs.
TEST_F(SaveFileStatesTest, AfterASaveOverItsFileTheDocumentHoldsOnlyTheSavedBytes) {
    for (const Placement& c : kPlacements) {
        const std::string path = WritePdf("doc.pdf", NumberedPages(4));
        const std::int64_t id = OpenReadFrom(path, c);
        const std::set<ino_t> opened = OpenFilesOf(path);
        EXPECT_FALSE(opened.empty()) << c.name;
        auto firstPageText = [&] {
            const auto text = Get(m_hub->GetPageTextObject(id, 0));
            return text ? text->GetText(0, text->GetSymbolCount() - 1) : std::u16string();
        };

        Get(m_hub->DeletePages(id, {0}));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id))) << c.name;
        std::set<ino_t> stillOpen;
        for (const ino_t file : OpenFilesOf(path))
            if (opened.count(file)) stillOpen.insert(file);
        EXPECT_TRUE(stillOpen.empty()) << c.name << ": the bytes as opened are still held";
        EXPECT_NE(firstPageText().find(u"Page 2"), std::u16string::npos) << c.name;

        Get(m_hub->DeletePages(id, {0}));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id))) << c.name;
        EXPECT_EQ(PageTexts(path), (std::vector<std::string>{"Page 3", "Page 4"})) << c.name;
        Get(m_hub->RotatePage(id, 1, IPDFProvider::RotateClockwise));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id))) << c.name;
        EXPECT_TRUE(QpdfAccepts(path)) << c.name;
        EXPECT_EQ(PageTexts(path), (std::vector<std::string>{"Page 3", "Page 4"})) << c.name;
        EXPECT_NE(RunTool("mutool", {"pages", path, "2"}).output.find("<Rotate v=\"90\""),
                  std::string::npos)
            << c.name;

        const std::string theirs = BuildPdf(NumberedPages(7));
        ASSERT_TRUE(WriteFile(path, theirs));
        Get(m_hub->DeletePages(id, {0}));
        // Read from the file itself, the document now reads the other program's bytes.
        EXPECT_EQ(RefusalOf(m_hub->SaveDocument(id)),
                  c.placement == SourcePlacement::FileItself
                      ? Kestrix::PDF::Pdfium::ErrorCode::SourceRewritten
                      : Kestrix::PDF::Pdfium::ErrorCode::FileChanged)
            << c.name;
        EXPECT_EQ(ReadFile(path), theirs) << c.name;
        Get(m_hub->CloseDoument(id));
        ::unlink(path.c_str());
    }
}

// A document read from its file lets go of it when it closes, also before the digest of the
// file was worked out in the background: another program may then remove or replace the file
// and its room goes.
TEST_F(SaveFileStatesTest, ClosingADocumentLetsGoOfItsFileAtOnce) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(2));
    ReadDocumentsFrom(SourcePlacement::FileItself);
    const std::int64_t id = Open(path);
    EXPECT_FALSE(OpenFilesOf(path).empty());
    Get(m_hub->CloseDoument(id));
    EXPECT_TRUE(OpenFilesOf(path).empty());
}

// Leftovers of a killed save go when the document is next opened (in the background); a temporary
// file that another save is still writing (it holds the file's lock) stays.
TEST_F(SaveFileStatesTest, OpeningAndSavingRemoveTemporaryFilesOfAnInterruptedSave) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(2));
    const std::pair<const char*, const char*> leftovers[] = {
        {"doc.pdf.saving-Ab12Cd", ""},                       // killed before writing
        {"doc.pdf.saving-Qw34Er", "%PDF-1.7\n1 0 obj\n<<"},  // killed while writing
        {"doc.pdf.saving-Zx56Cv", "the user's own notes"},   // our name, not our content
        {"doc.pdf.saving-Lv78Bn", "%PDF-1.7\n"},             // another save still writing
        {"doc.pdf.backup", "%PDF-1.7\n"},                    // the user's copy
        {"other.pdf.saving-Ab12Cd", ""},                     // another document's
    };
    for (const auto& [name, content] : leftovers) ASSERT_TRUE(WriteFile(PathOf(name), content));
    const int running = ::open(PathOf("doc.pdf.saving-Lv78Bn").c_str(), O_RDWR);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    const std::vector<std::string> kept{"doc.pdf", "doc.pdf.backup", "doc.pdf.saving-Lv78Bn",
                                        "doc.pdf.saving-Zx56Cv", "other.pdf.saving-Ab12Cd"};
    const std::int64_t id = Open(path);
    Kestrix::PDF::Pdfium::FinishBackgroundWork();
    EXPECT_EQ(FilesInFolder(), kept);
    ASSERT_TRUE(WriteFile(PathOf("doc.pdf.saving-Ab12Cd"), ""));
    Get(m_hub->DeletePages(id, {0}));
    ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(FilesInFolder(), kept);
    ::close(running);
}

}  // namespace
}  // namespace Folvex::Test
