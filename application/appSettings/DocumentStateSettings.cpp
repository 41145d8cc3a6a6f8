/*
 * Remembers pages by file URL in one encoded settings value. The constructor decodes it, saving
 * and lookup work purely in memory, and the destructor merges this run's pages into whatever the
 * store holds by then. Nothing recorded reaches the store before destruction.
 */
#include "DocumentStateSettings.h"

#include <glog/logging.h>
#include <kestrix/ByteArrayConverter.h>
#include <kestrix/PrefsStream.h>

#include <QMap>
#include <QString>
#include <QUrl>

namespace Kestrix::PDF::Settings {

namespace {
const std::string LAST_OPENED_PAGES_KEY = "LastOpenedPages";

QUrl keyOf(const ioPath& path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path.c_str()));
}

// An absent or undecodable value yields an empty map, so the caller starts with no recorded pages.
QMap<QUrl, int> decodePositions(const App::Bytes& stored) {
    const QByteArray bytes = App::ByteArrayConverter<QByteArray>()(stored);
    return App::DecodePrefsValue<QMap<QUrl, int>>(bytes, LAST_OPENED_PAGES_KEY)
        .value_or(QMap<QUrl, int>());
}
}  // namespace

struct DocumentStateSettings::Impl {
    std::shared_ptr<App::ISettingsManager> store;
    QMap<QUrl, int> positions;
    QMap<QUrl, int> shownThisRun;  // laid over what other instances stored meanwhile
};

DocumentStateSettings::DocumentStateSettings(const std::shared_ptr<App::ISettingsManager>& store)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->store = store;
    if (store) m_impl->positions = decodePositions(store->GetBytes(LAST_OPENED_PAGES_KEY, {}));
}

DocumentStateSettings::~DocumentStateSettings() {
    if (!m_impl->store) {
        LOG(ERROR) << "No settings store: the last pages of " << m_impl->positions.size()
                   << " documents are not saved";
        return;
    }
    // Merges into the value passed in, not the map loaded at start. If A=3 was loaded, another
    // instance then stored A=7 and B=2, and this run showed only C at 5, the result is A=7, B=2,
    // C=5.
    m_impl->store->UpdateBytes(LAST_OPENED_PAGES_KEY, [this](const App::Bytes& stored) {
        QMap<QUrl, int> positions = decodePositions(stored);
        for (auto shown = m_impl->shownThisRun.cbegin(); shown != m_impl->shownThisRun.cend();
             ++shown)
            positions.insert(shown.key(), shown.value());
        return App::ByteArrayConverter<QByteArray>()(App::EncodePrefsValue(positions));
    });
}

// Both maps are needed: positions answers lookups, while shownThisRun limits the final merge to
// documents this run really showed.
void DocumentStateSettings::SaveDocumentPosition(const ioPath& path, std::int32_t page) {
    m_impl->positions.insert(keyOf(path), page);
    m_impl->shownThisRun.insert(keyOf(path), page);
}

int DocumentStateSettings::GetPositionForDocument(const ioPath& path) const {
    return m_impl->positions.value(keyOf(path), -1);
}

}  // namespace Kestrix::PDF::Settings
