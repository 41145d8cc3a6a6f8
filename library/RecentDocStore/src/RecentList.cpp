/*
 * Packs the recent list into one byte value under a single settings key and unpacks it again.
 * Loading and saving are separate steps. An update instead decodes, edits and encodes inside the
 * store's own update call, so it works on the list stored at that moment and not on an earlier
 * copy.
 */
#include "RecentList.h"

#include <QDataStream>

#include "kestrix/ByteArrayConverter.h"

namespace Kestrix::PDF {
namespace {

const std::string kRecentFilesKey = "recentFiles";

// Writer and reader both go through here: with a different version or byte order, lists already
// stored would no longer decode.
void Prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
}

}  // namespace

QByteArray EncodeRecentList(const RecentEntries& entries) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    Prepare(stream);
    stream << static_cast<qint32>(entries.size());
    for (const auto& entry : entries) stream << entry.first << entry.second;
    return bytes;
}

RecentEntries DecodeRecentList(const QByteArray& bytes) {
    QDataStream stream(bytes);
    Prepare(stream);
    qint32 count = 0;
    // Empty input fails this read and leaves the count at 0, so the result is an empty list.
    stream >> count;
    RecentEntries entries;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QPair<QString, QString> entry;
        stream >> entry.first >> entry.second;
        // A half-read pair is not kept: a count of 3 with data for one and a half pairs gives one
        // entry.
        if (stream.status() != QDataStream::Ok) break;
        entries.push_back(entry);
    }
    return entries;
}

RecentEntries LoadRecentList(const App::ISettingsManager& settings) {
    const App::ByteArrayConverter<QByteArray> convert;
    return DecodeRecentList(convert(settings.GetBytes(kRecentFilesKey, {})));
}

void SaveRecentList(App::ISettingsManager& settings, const RecentEntries& entries) {
    const App::ByteArrayConverter<QByteArray> convert;
    settings.SetBytes(kRecentFilesKey, convert(EncodeRecentList(entries)));
}

void UpdateRecentList(App::ISettingsManager& settings,
                      const std::function<RecentEntries(const RecentEntries&)>& update) {
    const App::ByteArrayConverter<QByteArray> convert;
    settings.UpdateBytes(kRecentFilesKey, [&](const App::Bytes& stored) {
        return convert(EncodeRecentList(update(DecodeRecentList(convert(stored)))));
    });
}

}  // namespace Kestrix::PDF
