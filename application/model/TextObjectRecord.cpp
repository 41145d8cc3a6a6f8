/*
 * Turns a TextObjectRecord into a byte array and back. Both directions pass through prepare, and
 * the decoder reads the fields in the order the encoder writes them, so a change to one side has
 * to be made on the other.
 */
#include "model/TextObjectRecord.h"

#include <QDataStream>
#include <cmath>

namespace Kestrix::PDF {
namespace {

constexpr double kMaxPointSize = 1000;
constexpr int kMaxTextUnits = 1 << 20;
constexpr int kMaxNameUnits = 1024;

void prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
}

}  // namespace

QByteArray EncodeTextObjectRecord(const TextObjectRecord& record) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    prepare(stream);
    stream << record.family << record.style << record.pointSize << record.color << record.text;
    return bytes;
}

std::optional<TextObjectRecord> DecodeTextObjectRecord(const QByteArray& bytes) {
    QDataStream stream(bytes);
    prepare(stream);
    TextObjectRecord record;
    stream >> record.family >> record.style >> record.pointSize >> record.color >> record.text;
    // A failed read leaves the status set, so one check covers all five reads.
    if (stream.status() != QDataStream::Ok) return std::nullopt;
    // NaN needs its own test: both comparisons are false for it and would let it through.
    if (!std::isfinite(record.pointSize) || record.pointSize <= 0 ||
        record.pointSize > kMaxPointSize)
        return std::nullopt;
    if (!record.color.isValid()) return std::nullopt;
    if (record.family.size() > kMaxNameUnits || record.style.size() > kMaxNameUnits ||
        record.text.size() > kMaxTextUnits)
        return std::nullopt;
    return record;
}

}  // namespace Kestrix::PDF
