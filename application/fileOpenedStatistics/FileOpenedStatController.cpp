/*
 * Gathers the facts about an opened document and sends them to the tracker as one event. Each call
 * merges its map into a context kept between calls; the event goes out only once document id,
 * method and URL are all present, and the context is then cleared. Page count and protection flags
 * are asked from the engine at that moment, so the document must still be open there.
 */
#include "FileOpenedStatController.h"

#include <QFileInfo>
#include <QUrl>
#include <string>

#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF::Statistics {

namespace {
const char* YesNo(bool flag) {
    return flag ? "YES" : "NO";
}
}  // namespace

struct FileOpenedStatController::Impl {
    std::int64_t documentId = -1;
    int openedTabs = 0;
    QString method;
    bool passwordGiven = false;
    QUrl url;
    Tracking::ApplicationTrackerPtr tracker;
    std::shared_ptr<IPDFProvider> engine;

    void read(const QVariantMap& map) {
        documentId = map.value(QStringLiteral("documentId"), -1).toLongLong();
        url = map.value(QStringLiteral("url")).toUrl();
        passwordGiven = map.value(QStringLiteral("passwordGiven"), false).toBool();
        // The method alone survives a map that lacks it; the other values fall back to their
        // defaults. A call with a method but no id sends nothing, and a following one with id 5
        // and a URL but no method uses the kept one.
        if (map.contains(QStringLiteral("method")))
            method = map.value(QStringLiteral("method")).toString();
        openedTabs = map.value(QStringLiteral("openedTabs"), 0).toInt();
    }

    void clearContext() {
        documentId = -1;
        openedTabs = 0;
        method.clear();
        passwordGiven = false;
        url.clear();
    }

    Tracking::IApplicationTracker::Parameters parameters() const {
        Tracking::IApplicationTracker::Parameters params;
        params["ADDING_METHOD"] = method.toStdString();
        // Whole units of 1024 bytes, rounded down: 2047 bytes are reported as 1.
        params["FILE_SIZE"] = std::to_string(QFileInfo(url.toLocalFile()).size() / 1024);
        params["PAGES"] = std::to_string(engine->GetPageCount(documentId));
        const bool fromEditing = engine->IsEditContentProtected(documentId);
        const bool fromCopying = engine->IsCopyTextAndGraphicsProtected(documentId);
        const bool fromPrinting = engine->IsPrintProtected(documentId);
        // ANY_PASS is sent as either YES or NO, whereas the FROM_ entries below are present only
        // when they apply.
        params["ANY_PASS"] = YesNo(fromEditing || fromCopying || fromPrinting || passwordGiven);
        if (fromCopying) params["FROM_COPYING"] = "YES";
        if (fromEditing) params["FROM_EDITING"] = "YES";
        if (passwordGiven) params["FROM_OPENING"] = "YES";
        if (fromPrinting) params["FROM_PRINTING"] = "YES";
        params["OPENED_TABS"] = std::to_string(openedTabs);
        return params;
    }
};

FileOpenedStatController::FileOpenedStatController(const std::shared_ptr<IPDFProvider>& engine)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->engine = engine;
}

FileOpenedStatController::~FileOpenedStatController() = default;

void FileOpenedStatController::SetTracker(const Tracking::ApplicationTrackerPtr& tracker) {
    m_impl->tracker = tracker;
}

void FileOpenedStatController::TrackFileOpened(const QVariantMap& openingMap) {
    // Without a tracker the map is not even read, so no method is kept from it.
    if (!m_impl->tracker) return;
    m_impl->read(openingMap);
    if (m_impl->documentId < 0 || m_impl->method.isEmpty() || m_impl->url.isEmpty()) return;
    m_impl->tracker->TrackEvent("FILE_OPENED", m_impl->parameters());
    // Clearing keeps this method from being credited to a later opening; tracker and engine stay.
    m_impl->clearContext();
}

}  // namespace Kestrix::PDF::Statistics
