#include <unistd.h>

#include <functional>

#include "HubFixture.h"
#include "SmallDisk.h"
#include "Tools.h"
#include "docengine/EngineError.h"
#include "kestrix/Exception.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Pdfium::ErrorCode::DiskFull;

// A copy of `plain` with object streams, encrypted as `how` says (qpdf's --encrypt arguments).
std::string EncryptedCopy(const std::string& plain, const std::string& copy,
                          const std::vector<std::string>& how) {
    std::vector<std::string> arguments{"--allow-weak-crypto", "--object-streams=generate",
                                       "--encrypt"};
    arguments.insert(arguments.end(), how.begin(), how.end());
    arguments.insert(arguments.end(), {"--", plain, copy});
    return RunTool("qpdf", arguments).exitCode == 0 ? ReadFile(copy) : std::string();
}

// Each road writes a real document (pdfTeX's, with object streams; plain and encrypted, where
// the packing of object streams goes through the cipher too) onto a disk with less and less
// room. Whatever the room, the road either writes a complete file, or says it failed and leaves
// the file there byte for byte as it was (or no file at all), with no temporary file. Never does
// it report success over a short file, nor end the program.
class NoRoomSaveTest : public HubTest {};

TEST_F(NoRoomSaveTest, EveryWriteIsCompleteOrRefusedWithTheOriginalKept) {
    SmallDisk disk(PathOf("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    TestSigner signer(PathOf("signer"));
    ASSERT_TRUE(signer.ready());
    const std::string signedCopy = PathOf("signed.pdf");
    ASSERT_TRUE(signer.Sign(FOLVEX_TYPESET_PAGE, signedCopy));

    struct Source {
        const char* name;
        std::string bytes;     // of disk/doc.pdf, the open document
        std::string password;  // opens it
    };
    const std::vector<Source> sources = {
        {"plain", ReadFile(FOLVEX_TYPESET_PAGE), ""},
        {"AES-256", EncryptedCopy(FOLVEX_TYPESET_PAGE, PathOf("aes.pdf"), {"u", "o", "256"}), "u"},
        {"owner-only AES-256",
         EncryptedCopy(FOLVEX_TYPESET_PAGE, PathOf("owner.pdf"), {"", "o", "256"}), ""},
        {"RC4",
         EncryptedCopy(FOLVEX_TYPESET_PAGE, PathOf("rc4.pdf"), {"u", "o", "128", "--use-aes=n"}),
         "u"},
    };
    const Source signedSource{"signed", ReadFile(signedCopy), ""};

    struct Road {
        const char* name;
        std::string target;  // the file the road writes
        std::function<BridgeFuture<bool>(std::int64_t id)> write;
    };
    const std::string doc = disk.PathOf("doc.pdf");
    const Road saveOver{"save over the file", doc,
                        [&](std::int64_t id) { return m_hub->SaveDocument(id); }};
    const std::vector<Road> roads = {
        saveOver,
        {"save as", disk.PathOf("copy.pdf"),
         [&](std::int64_t id) { return m_hub->SaveDocumentAs(id, disk.PathOf("copy.pdf")); }},
        {"page extraction", disk.PathOf("page.pdf"),
         [&](std::int64_t id) { return m_hub->ExportPagesTo(id, {0}, disk.PathOf("page.pdf")); }},
    };
    std::vector<std::pair<const Source*, const Road*>> cases;
    for (const Source& source : sources) {
        ASSERT_FALSE(source.bytes.empty()) << source.name;
        for (const Road& road : roads) cases.emplace_back(&source, &road);
    }
    cases.emplace_back(&signedSource, &saveOver);  // appends an update to the signed bytes

    for (const auto& [source, road] : cases) {
        const std::string name = std::string(source->name) + ", " + road->name;
        // From no room at all to more than the road needs, in steps of a quarter of the file.
        const std::size_t step = source->bytes.size() / 4;
        int written = 0;
        int refusedForRoom = 0;
        for (std::size_t room = 0; room <= 16 * step; room += step) {
            SCOPED_TRACE(name + ", room " + std::to_string(room));
            disk.Empty();
            ASSERT_TRUE(WriteFile(doc, source->bytes));
            const std::int64_t id = Open(doc, source->password);
            ASSERT_GE(id, 0);
            Get(m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise));
            const std::string before = road->target == doc ? source->bytes : std::string();
            ASSERT_TRUE(disk.LeaveFree(room));

            bool saved = false;
            unsigned long code = 0;
            try {
                saved = Get(road->write(id));
            } catch (const Kestrix::Exception& error) {
                code = Kestrix::PDF::Pdfium::GetErrorCode(error);
            }
            Get(m_hub->CloseDoument(id));
            if (saved) {
                ++written;
                EXPECT_TRUE(QpdfAccepts(road->target, source->password));
                EXPECT_EQ(PdfPageCount(road->target, source->password), 1);
            } else {
                refusedForRoom += code == DiskFull;
                EXPECT_EQ(ReadFile(road->target), before);
                EXPECT_EQ(disk.Files(), std::vector<std::string>{"doc.pdf"})
                    << "no temporary file is left";
            }
        }
        EXPECT_GT(written, 0) << name << ": written once there was room";
        EXPECT_GT(refusedForRoom, 0) << name << ": the lack of room is named";
    }
}

// A file system that cannot clone files (tmpfs) gets no copy of an open document beside it, nor
// in a cache folder on a disk without ample room: the document is read from its file, and a
// save over it still works.
TEST_F(NoRoomSaveTest, AnOpenDocumentTakesNoRoomOnADiskThatCannotCloneIt) {
    SmallDisk disk(PathOf("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string doc = disk.PathOf("doc.pdf");
    ASSERT_TRUE(WriteFile(doc, ReadFile(FOLVEX_TYPESET_PAGE)));
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(disk.PathOf("")));
    const std::uint64_t before = disk.Free();
    const std::int64_t id = Open(doc);
    const std::uint64_t opened = disk.Free();
    Get(m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise));
    const bool saved = Get(m_hub->SaveDocument(id));
    Get(m_hub->CloseDoument(id));
    qputenv("XDG_CACHE_HOME", cache);
    ASSERT_GE(id, 0);
    EXPECT_EQ(opened, before);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(QpdfAccepts(doc));
}

}  // namespace
}  // namespace Folvex::Test
