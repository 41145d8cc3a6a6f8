/*
 * Opens new, encrypted, picture and damaged documents through the hub and checks the id, password
 * flag, page count and path that come back. The inputs are built in the test's folder, with qpdf
 * doing the encryption and the packing into object streams, and each returned future is waited for
 * before its result is checked. Ids count up from 0 and only a successful open uses one up, so
 * several tests can state the exact id they expect; -1 means failure.
 */
#include <zlib.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include "HubFixture.h"
#include "LogCapture.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

class OpenDocumentTest : public HubTest {
protected:
    // A copy of `plain` encrypted with AES-256 by qpdf; extra arguments restrict permissions.
    std::string Encrypt(const std::string& plain, const std::string& name,
                        std::vector<std::string> restrictions = {}) {
        const std::string path = PathOf(name);
        // qpdf takes the user password, the owner password and the key length in this order.
        // Restrictions must follow them and come before the "--" that ends the encryption options.
        std::vector<std::string> arguments = {"--encrypt", "user-pw", "owner-pw", "256"};
        arguments.insert(arguments.end(), restrictions.begin(), restrictions.end());
        arguments.insert(arguments.end(), {"--", plain, path});
        // ASSERT_EQ cannot be used in a function that returns a value, so a failure is recorded
        // and the path is still returned.
        EXPECT_EQ(RunTool("qpdf", arguments).exitCode, 0);
        return path;
    }
};

TEST_F(OpenDocumentTest, CreatedDocumentsAreEmptyAndWithoutPath) {
    for (std::int64_t expected : {0, 1}) {
        const IPDFProvider::OpenDocInfo info = Get(m_hub->CreateDocument());
        EXPECT_EQ(info.documentId, expected);
        EXPECT_FALSE(info.passwordRequired);
        EXPECT_EQ(m_hub->GetPageCount(info.documentId), 0);
        EXPECT_TRUE(m_hub->GetDocumentPath(info.documentId).empty());
    }
    // An empty path is a new document; the password is ignored.
    const IPDFProvider::OpenDocInfo info = Get(m_hub->OpenDocument("", "secret"));
    EXPECT_EQ(info.documentId, 2);
    EXPECT_EQ(m_hub->GetPageCount(2), 0);
}

TEST_F(OpenDocumentTest, PasswordsTable) {
    const std::string encrypted = Encrypt(WritePdf("plain.pdf", NumberedPages(2)), "locked.pdf");
    const struct {
        const char* password;
        bool opens;
    } cases[] = {{"", false}, {"wrong", false}, {"user-pw", true}, {"owner-pw", true}};
    std::int64_t nextId = 0;
    for (const auto& c : cases) {
        const IPDFProvider::OpenDocInfo info = Get(m_hub->OpenDocument(encrypted, c.password));
        if (c.opens) {
            // The two refused rows leave nextId at 0, so "user-pw" gets id 0 and "owner-pw" gets
            // id 1: opening the same file twice gives two documents.
            EXPECT_EQ(info.documentId, nextId++) << c.password;
            EXPECT_FALSE(info.passwordRequired);
            EXPECT_EQ(m_hub->GetPageCount(info.documentId), 2);
            EXPECT_TRUE(m_hub->IsProtected(info.documentId));
            EXPECT_EQ(m_hub->GetDocumentPath(info.documentId).string(), encrypted);
        } else {
            EXPECT_EQ(info.documentId, -1) << c.password;
            // A missing password and a wrong one are answered alike, with the flag set. That sets
            // them apart from broken files, which also give -1.
            EXPECT_TRUE(info.passwordRequired) << c.password;
        }
    }
}

// Pictures open as one-page documents of one point per pixel and without a path, whatever
// the case of their extension.
TEST_F(OpenDocumentTest, PicturesOpenAsOnePageDocuments) {
    const struct {
        const char* name;
        const char* format;
        QImage::Format pixels;
    } cases[] = {{"red.PNG", "PNG", QImage::Format_ARGB32},
                 {"red.png", "PNG", QImage::Format_RGB32},
                 {"red.JpEg", "JPEG", QImage::Format_RGB32},
                 {"red.jpg", "JPEG", QImage::Format_RGB32},
                 {"red.Bmp", "BMP", QImage::Format_RGB32}};
    for (const auto& c : cases) {
        QImage picture(64, 48, c.pixels);
        picture.fill(QColor(220, 0, 0));
        const std::string path = PathOf(c.name);
        // The format is passed explicitly, so the content does not depend on how the extension is
        // spelled.
        ASSERT_TRUE(picture.save(QString::fromStdString(path), c.format)) << c.name;
        const IPDFProvider::OpenDocInfo info = Get(m_hub->OpenDocument(path, ""));
        ASSERT_GE(info.documentId, 0) << c.name;
        EXPECT_EQ(m_hub->GetPageCount(info.documentId), 1);
        EXPECT_TRUE(m_hub->GetDocumentPath(info.documentId).empty());
        const QImage page = Get(m_hub->GeneratePageImage(info.documentId, 0, -1, -1));
        EXPECT_EQ(page.size(), QSize(64, 48)) << c.name;
        // JPEG is lossy, so the centre is checked against limits instead of the exact 220, 0, 0.
        const QColor centre(page.pixel(32, 24));
        EXPECT_GT(centre.red(), 180) << c.name;
        EXPECT_LT(centre.green(), 60) << c.name;
    }
}

// A picture that cannot be read is reported with the operation's signature; passwords
// never reach the log, whatever fails.
TEST_F(OpenDocumentTest, FailuresAreLoggedWithoutPasswords) {
    const std::string notPicture = PathOf("notes.png");
    ASSERT_TRUE(WriteFile(notPicture, "plain text"));
    const std::string locked = Encrypt(WritePdf("plain.pdf", NumberedPages(1)), "locked.pdf");
    LogCapture log;
    // The three passwords share the prefix "hunter2", so one search covers them all, and the
    // suffix tells which call leaked.
    EXPECT_EQ(Get(m_hub->OpenDocument(notPicture, "hunter2-a")).documentId, -1);
    EXPECT_EQ(Get(m_hub->OpenDocument(locked, "hunter2-b")).documentId, -1);
    EXPECT_EQ(Get(m_hub->OpenDocument(PathOf("gone.pdf"), "hunter2-c")).documentId, -1);
    // The full signature is compared, so renaming OpenDocument or OpenDocumentTask, or moving
    // them, means changing this text too.
    EXPECT_TRUE(log.Contains(
        "Kestrix::PDF::IPDFProvider::OpenDocInfo Kestrix::PDF::DocumentHub::Impl::OpenDocument("
        "const Kestrix::PDF::DocumentHub::Impl::OpenDocumentTask &): Cannot create new document. "
        "Error: Invalid image format for file: " +
        notPicture));
    EXPECT_FALSE(log.Contains("hunter2"));
    // An empty log would pass the check above without proving anything.
    EXPECT_FALSE(log.Lines().empty());
}

// Builds just the PNG signature and the IHDR chunk, 33 bytes without pixel data, so a tiny file
// can declare an enormous picture.
std::string PngDeclaring(std::uint32_t width, std::uint32_t height) {
    // PNG stores numbers with the highest byte first: 200000 is 0x00030D40 and becomes 00 03 0D
    // 40.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    const std::string header =
        "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    // The checksum covers the chunk's type and data but not its length field. That length, 13,
    // counts only the data: 4 + 4 + 5 bytes.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(header.data()), header.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + header + be32(crc);
}

// A copy of `pdf` with its objects packed into object streams, as pdfTeX and others write.
std::string PackedIntoObjectStreams(const std::string& pdf, const std::string& workPath) {
    WriteFile(workPath, pdf);
    // qpdf overwrites the work file in place, which is why the result is read back from the same
    // path.
    RunTool("qpdf", {"--object-streams=generate", "--replace-input", workPath});
    return ReadFile(workPath);
}

// Damaged copies that MuPDF repairs into documents without pages: the catalog and page tree
// lived in an object stream that is cut off or whose compressed bytes are flipped.
std::size_t ObjectStreamData(const std::string& packed) {
    // The 7 skips "stream\n" itself, giving the offset of the first compressed byte. The input
    // must contain "/ObjStm": otherwise find() gives npos and the sum wraps round to 6.
    return packed.find("stream\n", packed.find("/ObjStm")) + 7;
}
std::string Truncated(const std::string& packed) {
    // Keeps 30 bytes of the compressed data and drops everything after them.
    return packed.substr(0, ObjectStreamData(packed) + 30);
}
std::string BitFlipped(std::string packed) {
    const std::size_t data = ObjectStreamData(packed);
    // Changing bytes in place keeps the file's length, so whatever follows stays at its offset.
    for (std::size_t i = data; i < data + 10 && i < packed.size(); ++i) packed[i] ^= 0x5a;
    return packed;
}

// Broken input gives id -1 without a password flag, and uses up no id.
TEST_F(OpenDocumentTest, BrokenFilesTable) {
    const std::string valid = BuildPdf(NumberedPages(3));
    const std::string packed = PackedIntoObjectStreams(BuildPdf(TextHeavyPages(3)), PathOf("w"));
    // The two damaging helpers rely on this marker, so the test stops here if qpdf packed nothing.
    ASSERT_NE(packed.find("/ObjStm"), std::string::npos);
    std::string randomBytes(4096, '\0');
    // A fixed formula, starting 13, 151, gives the same bytes on every run, so a failure can be
    // repeated.
    for (size_t i = 0; i < randomBytes.size(); ++i) randomBytes[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        std::string content;
        bool write;
    } cases[] = {
        {"missing.pdf", "", false},
        {"empty.pdf", "", true},
        {"truncated.pdf", valid.substr(0, 40), true},
        {"truncated-packed.pdf", Truncated(packed), true},
        {"bit-flipped-packed.pdf", BitFlipped(packed), true},
        {"random.pdf", randomBytes, true},
        {"text.png", "this is not a picture", true},
        {"huge.png", PngDeclaring(200000, 200000), true},
        {"picture.gif", "GIF89a\x01\0\x01\0\0\0\0;", true},
        {"folder.pdf", "", false},
    };
    // This path exists but is a directory, so its row has `write` off, as has the missing file's.
    QDir(m_dir.path()).mkdir("folder.pdf");
    for (const auto& c : cases) {
        const std::string path = PathOf(c.name);
        if (c.write) ASSERT_TRUE(WriteFile(path, c.content));
        const IPDFProvider::OpenDocInfo info = Get(m_hub->OpenDocument(path, ""));
        EXPECT_EQ(info.documentId, -1) << c.name;
        EXPECT_FALSE(info.passwordRequired) << c.name;
    }
    // Ten failed opens came before, yet the first document created still gets id 0.
    EXPECT_EQ(Get(m_hub->CreateDocument()).documentId, 0);
}

}  // namespace
}  // namespace Folvex::Test
