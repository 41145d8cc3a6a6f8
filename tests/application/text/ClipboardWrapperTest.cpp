/*
 * Checks the byte format of copied text objects and the clipboard wrapper that carries them. The
 * record tests encode and decode without touching a clipboard. The wrapper tests write either
 * through the wrapper or directly to the system clipboard, which plays the part of another
 * program, then run the event loop and ask the wrapper what it now holds. The clipboard is shared
 * by the whole process, so each wrapper test writes before it reads.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>
#include <limits>

#include "model/ClipboardWrapper.h"

namespace Kestrix::PDF {
namespace {

// Needs a running QGuiApplication, since the clipboard is reached through it. Inside this
// namespace the name hides the C library's system().
QClipboard& system() {
    return *QGuiApplication::clipboard();
}

// The style is a null QString, not an empty one; the expected bytes in the encoding test depend on
// that difference.
TextObjectRecord arialHi() {
    return {QStringLiteral("Arial"), QString(), 12.0, QColor(0, 0, 0), QStringLiteral("Hi")};
}

// Pins the layout field by field, since records may come from another process. QDataStream writes
// big-endian and puts a string's length in bytes before its UTF-16 units: "Arial" is 5 units, so
// 0000000A, and "Hi" is 2 units, so 00000004. A null string is the length FFFFFFFF with nothing
// after it. Comparing hex keeps a failure readable.
TEST(TextObjectRecordTest, EncodesTheDocumentedBytes) {
    QByteArray golden = QByteArray::fromHex("0000000A0041007200690061006C");
    golden += QByteArray::fromHex("FFFFFFFF");          // null style
    golden += QByteArray::fromHex("4028000000000000");  // 12.0
    golden += QByteArray::fromHex("01FFFF0000000000000000");
    golden += QByteArray::fromHex("0000000400480069");
    EXPECT_EQ(EncodeTextObjectRecord(arialHi()).toHex(), golden.toHex());
}

TEST(TextObjectRecordTest, RoundTripsAndRefusesUnsoundRecords) {
    TextObjectRecord record{QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"), 9.5,
                            QColor(255, 0, 0, 128), QStringLiteral("Grüße\n文")};
    const auto decoded = DecodeTextObjectRecord(EncodeTextObjectRecord(record));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->family, record.family);
    EXPECT_EQ(decoded->style, record.style);
    EXPECT_EQ(decoded->pointSize, record.pointSize);
    EXPECT_EQ(decoded->color, record.color);
    EXPECT_EQ(decoded->text, record.text);

    // The text has 7 UTF-16 units, 14 bytes, and is written last. Cutting 3 bytes leaves 11 while
    // the length still says 14, so the decoder has to notice the short read.
    const QByteArray whole = EncodeTextObjectRecord(record);
    auto withSize = [&](double size) {
        TextObjectRecord r = record;
        r.pointSize = size;
        return EncodeTextObjectRecord(r);
    };
    TextObjectRecord noColour = record;
    noColour.color = QColor();
    // Nothing follows the length, so the decoder must give up on the missing bytes instead of
    // trusting the number.
    QByteArray hugeLength = QByteArray::fromHex("7FFFFFF0");  // family claims ~2 GB
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.size() - 3)},
        {"zero size", withSize(0)},
        {"negative size", withSize(-4)},
        {"huge size", withSize(5000)},
        {"not a number", withSize(std::numeric_limits<double>::quiet_NaN())},
        {"invalid colour", EncodeTextObjectRecord(noColour)},
        {"huge string length", hugeLength},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeTextObjectRecord(c.bytes)) << c.name;
}

class ClipboardWrapperTest : public ::testing::Test {
protected:
    // A reference to the wrapper behind the static accessor, not a fresh one for each test, so its
    // state carries over from test to test.
    ClipboardWrapper& wrapper = ClipboardWrapper::GetClipboard();
};

TEST_F(ClipboardWrapperTest, OwnAndForeignWritesSetTheDataType) {
    const QImage image(4, 4, QImage::Format_RGB32);
    auto foreignObjectRecord = [] {
        auto* data = new QMimeData;
        // Uses the wrapper's own format but bypasses the wrapper, as a second running instance
        // would. The clipboard takes ownership of the data object.
        data->setData(ClipboardWrapper::TextPageObjectMimeType, EncodeTextObjectRecord(arialHi()));
        system().setMimeData(data);
    };
    // The order matters: each step starts from what the one before left behind. The unknown format
    // follows an object record, so a type that was merely kept would show up as a failure.
    struct Step {
        const char* name;
        std::function<void()> write;
        std::int32_t type;
    } steps[] = {
        {"own text", [&] { wrapper.SetText("abc"); }, ClipboardWrapper::TextData},
        {"own image", [&] { wrapper.SetImage(image); }, ClipboardWrapper::ImageData},
        {"own text object", [&] { wrapper.SetTextObject(arialHi(), QMatrix()); },
         ClipboardWrapper::TextPageObjectData},
        {"own image object", [&] { wrapper.SetImageObject(image, QMatrix()); },
         ClipboardWrapper::ImagePageObjectData},
        {"foreign text", [] { system().setText("from elsewhere"); }, ClipboardWrapper::TextData},
        {"foreign image", [&] { system().setImage(image); }, ClipboardWrapper::ImageData},
        {"foreign object record", foreignObjectRecord, ClipboardWrapper::TextPageObjectData},
        {"foreign other format",
         [] {
             auto* data = new QMimeData;
             data->setData("application/x-other", "1");
             system().setMimeData(data);
         },
         ClipboardWrapper::NoData},
        {"clear", [&] { wrapper.Clear(); }, ClipboardWrapper::NoData},
    };
    for (const Step& step : steps) {
        step.write();
        // Delivers any change notification still queued. It runs after the wrapper's own writes
        // too, so a late notice of such a write must not alter the type either.
        QCoreApplication::processEvents();
        EXPECT_EQ(wrapper.GetDataType(), step.type) << step.name;
    }
}

TEST_F(ClipboardWrapperTest, CopiedObjectsComeBackUntilAForeignChange) {
    const QMatrix place(1, 0, 0, 1, 100, 700);
    wrapper.SetTextObject(arialHi(), place);
    const auto text = wrapper.GetTextObject();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, QStringLiteral("Hi"));
    EXPECT_EQ(text->family, QStringLiteral("Arial"));
    EXPECT_EQ(wrapper.GetObjectTransform(), place);
    EXPECT_FALSE(system().mimeData()->hasText()) << "only our own format is offered";

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    wrapper.SetImageObject(image, QMatrix(2, 0, 0, 2, 5, 5));
    ASSERT_TRUE(wrapper.GetImageObject());
    EXPECT_EQ(wrapper.GetImageObject()->pixelColor(1, 1), QColor(Qt::red));
    // Unlike the text object, an image object is also offered as an ordinary image that other
    // programs can paste.
    EXPECT_EQ(system().image().size(), image.size());

    system().setText("another program");
    QCoreApplication::processEvents();
    EXPECT_EQ(wrapper.GetDataType(), ClipboardWrapper::TextData);
    EXPECT_FALSE(wrapper.GetImageObject()) << "a foreign change drops the stored image";
    // Only the image is dropped; the transform of the last copied object stays readable after the
    // foreign change.
    EXPECT_EQ(wrapper.GetObjectTransform(), QMatrix(2, 0, 0, 2, 5, 5));
    EXPECT_EQ(wrapper.GetText(), QStringLiteral("another program"));
}

TEST_F(ClipboardWrapperTest, MalformedForeignRecordGivesNoObject) {
    auto* data = new QMimeData;
    // The length announces 10 bytes but only 2 follow. The data type goes by the format that is
    // present, not by its content, so callers must still check that GetTextObject gave a record.
    data->setData(ClipboardWrapper::TextPageObjectMimeType, QByteArray::fromHex("0000000A0041"));
    system().setMimeData(data);
    QCoreApplication::processEvents();
    EXPECT_EQ(wrapper.GetDataType(), ClipboardWrapper::TextPageObjectData);
    EXPECT_FALSE(wrapper.GetTextObject());
}

}  // namespace
}  // namespace Kestrix::PDF
