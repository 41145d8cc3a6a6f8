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

std::string PageCount(const std::string& path) {
    return RunTool("qpdf", {"--show-npages", path}).output;
}

// Each road writes a real document (pdfTeX's, with object streams) onto a disk with less and
// less room. Whatever the room, the road either writes a complete file, or says it failed and
// leaves the file there byte for byte as it was (or no file at all), with no temporary file.
// Never does it report success over a short file.
class NoRoomSaveTest : public HubTest {};

TEST_F(NoRoomSaveTest, EveryWriteIsCompleteOrRefusedWithTheOriginalKept) {
    SmallDisk disk(PathOf("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string original = ReadFile(FOLVEX_TYPESET_PAGE);
    TestSigner signer(PathOf("signer"));
    ASSERT_TRUE(signer.ready());
    const std::string signedCopy = PathOf("signed.pdf");
    ASSERT_TRUE(signer.Sign(FOLVEX_TYPESET_PAGE, signedCopy));
    const std::string signedBytes = ReadFile(signedCopy);

    struct Case {
        const char* name;
        const std::string* source;  // the bytes of disk/doc.pdf, the open document
        std::string target;         // the file the road writes
        std::function<BridgeFuture<bool>(std::int64_t id)> write;
    };
    const std::string doc = disk.PathOf("doc.pdf");
    const std::vector<Case> cases = {
        {"save over the file", &original, doc,
         [&](std::int64_t id) { return m_hub->SaveDocument(id); }},
        {"save as", &original, disk.PathOf("copy.pdf"),
         [&](std::int64_t id) { return m_hub->SaveDocumentAs(id, disk.PathOf("copy.pdf")); }},
        {"incremental save of a signed file", &signedBytes, doc,
         [&](std::int64_t id) { return m_hub->SaveDocument(id); }},
        {"page extraction", &original, disk.PathOf("page.pdf"),
         [&](std::int64_t id) { return m_hub->ExportPagesTo(id, {0}, disk.PathOf("page.pdf")); }},
    };
    for (const Case& c : cases) {
        // From no room at all to more than the road needs, in steps of a quarter of the file.
        const std::size_t step = c.source->size() / 4;
        int written = 0;
        int refusedForRoom = 0;
        for (std::size_t room = 0; room <= 16 * step; room += step) {
            SCOPED_TRACE(std::string(c.name) + ", room " + std::to_string(room));
            disk.Empty();
            ASSERT_TRUE(WriteFile(doc, *c.source));
            const std::int64_t id = Open(doc);
            ASSERT_GE(id, 0);
            Get(m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise));
            const std::string before = c.target == doc ? *c.source : std::string();
            ASSERT_TRUE(disk.LeaveFree(room));

            bool saved = false;
            unsigned long code = 0;
            try {
                saved = Get(c.write(id));
            } catch (const Kestrix::Exception& error) {
                code = Kestrix::PDF::Pdfium::GetErrorCode(error);
            }
            Get(m_hub->CloseDoument(id));
            if (saved) {
                ++written;
                EXPECT_TRUE(QpdfAccepts(c.target));
                EXPECT_EQ(PageCount(c.target), "1\n");
            } else {
                refusedForRoom += code == DiskFull;
                EXPECT_EQ(ReadFile(c.target), before);
                EXPECT_EQ(disk.Files(), std::vector<std::string>{"doc.pdf"})
                    << "no temporary file is left";
            }
        }
        EXPECT_GT(written, 0) << c.name << ": written once there was room";
        EXPECT_GT(refusedForRoom, 0) << c.name << ": the lack of room is named";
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
