/*
 * Pins the stored form of preference values: bytes convert to QByteArray and back unchanged,
 * encoded values have fixed big-endian bytes, and decoding gives no value for damaged input.
 */
#include <gtest/gtest.h>
#include <kestrix/ByteArrayConverter.h>
#include <kestrix/PrefsStream.h>

#include <QStringList>

using Kestrix::App::ByteArrayConverter;
using Kestrix::App::Bytes;
using Kestrix::App::DecodePrefsValue;
using Kestrix::App::EncodePrefsValue;

namespace {

TEST(ByteArrayConverter, RoundTripsEveryByte) {
    ByteArrayConverter<QByteArray> convert;
    for (const Bytes& bytes : {Bytes{}, Bytes{0x00}, Bytes{0xFF, 0x00, 0x7F, 0x80}}) {
        // The same converter object works both ways, chosen by the argument's type.
        const QByteArray array = convert(bytes);
        EXPECT_EQ(array.size(), static_cast<int>(bytes.size()));
        EXPECT_EQ(convert(array), bytes);
    }
}

TEST(PrefsStream, WritesBigEndianQt512Form) {
    // A QString is its UTF-16 byte length and big-endian code units.
    EXPECT_EQ(EncodePrefsValue(QString("ab")).toHex(), "0000000400610062");
    // A null string is the length ffffffff with no data after it.
    EXPECT_EQ(EncodePrefsValue(QString()).toHex(), "ffffffff");
    EXPECT_EQ(EncodePrefsValue(qint32(-2)).toHex(), "fffffffe");
}

TEST(PrefsStream, UnreadableBytesGiveNothing) {
    const QByteArray whole = EncodePrefsValue(QStringList{"one", "two"});
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(DecodePrefsValue<QStringList>(whole, "list").value(), (QStringList{"one", "two"}));
    EXPECT_FALSE(DecodePrefsValue<QStringList>(QByteArray(), "list"));
    EXPECT_FALSE(DecodePrefsValue<QStringList>(whole.left(whole.size() - 1), "list"));
    EXPECT_FALSE(DecodePrefsValue<QStringList>(whole + 'x', "list")) << "trailing bytes";
    // The length claims 0x7fffffff bytes, but only two follow.
    EXPECT_FALSE(DecodePrefsValue<QString>(QByteArray::fromHex("7fffffff0061"), "text"));
}

}  // namespace
