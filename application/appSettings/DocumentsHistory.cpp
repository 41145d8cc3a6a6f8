/*
 * Stores the session's document names and its current document as encoded values, and reads them
 * back. Each call fetches the general store anew; without one, saving does nothing and restoring
 * returns an empty result, with an error logged. Save and Restore must agree on the stream layout:
 * a 32-bit count followed by that many strings.
 */
#include "DocumentsHistory.h"

#include <glog/logging.h>
#include <kestrix/ByteArrayConverter.h>
#include <kestrix/PrefsStream.h>

#include <QDataStream>

#include "RunningStores.h"

namespace Kestrix::PDF::Settings {

namespace {
const std::string SESSION_TABS_KEY = "lastSessionTabs";
const std::string SESSION_SIZE_KEY = "lastSessionSize";
const std::string LAST_FILE_KEY = "lastFile";

std::shared_ptr<App::ISettingsManager> historyStore() {
    auto store = GeneralStore();
    if (!store) LOG(ERROR) << "No settings store: the session history is not available";
    return store;
}

QByteArray readBytes(const App::ISettingsManager& store, const std::string& key) {
    return App::ByteArrayConverter<QByteArray>()(store.GetBytes(key, {}));
}
}  // namespace

DocumentsHistory::DocumentsHistory(QObject* parent) : QObject(parent) {}

void DocumentsHistory::Save(const std::vector<QString>& names) {
    const auto store = historyStore();
    if (!store) return;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Restore prepares its stream with the same call; if the two sides differed, stored lists
    // could become unreadable.
    App::PreparePrefsStream(stream);
    stream << static_cast<qint32>(names.size());
    for (const QString& name : names) stream << name;
    store->SetBytes(SESSION_TABS_KEY, App::ByteArrayConverter<QByteArray>()(bytes));
    // A separate copy of the count; Restore relies on the one inside the stream.
    store->SetInt(SESSION_SIZE_KEY, static_cast<std::int32_t>(names.size()));
}

std::vector<QString> DocumentsHistory::Restore() const {
    const auto store = historyStore();
    if (!store) return {};
    const QByteArray bytes = readBytes(*store, SESSION_TABS_KEY);
    QDataStream stream(bytes);
    App::PreparePrefsStream(stream);
    qint32 count = 0;
    stream >> count;
    std::vector<QString> names;
    // The status check ends the loop at the first failed read, so a damaged, huge count cannot
    // keep it running past the data.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString name;
        stream >> name;
        names.push_back(name);
    }
    // All or nothing: names read before the failure are dropped too. Empty bytes also fail, on
    // reading the count, but mean that nothing was stored and are not logged.
    if (stream.status() != QDataStream::Ok) {
        if (!bytes.isEmpty()) App::LogUnreadablePrefs(SESSION_TABS_KEY, bytes.size());
        return {};
    }
    // Saving a, b, c restores c, b, a, so passing this result straight back to Save would flip the
    // stored order.
    return {names.rbegin(), names.rend()};
}

void DocumentsHistory::SaveCurrentDoc(const QString& path) {
    if (const auto store = historyStore())
        store->SetBytes(LAST_FILE_KEY,
                        App::ByteArrayConverter<QByteArray>()(App::EncodePrefsValue(path)));
}

QString DocumentsHistory::RestoreCurrentDoc() const {
    const auto store = historyStore();
    if (!store) return {};
    return App::DecodePrefsValue<QString>(readBytes(*store, LAST_FILE_KEY), LAST_FILE_KEY)
        .value_or(QString());
}

}  // namespace Kestrix::PDF::Settings
