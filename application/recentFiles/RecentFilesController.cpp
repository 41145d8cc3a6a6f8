/*
 * Passes add, remove and clear requests to a shared store and exposes a model of the same store to
 * QML. The model learns of changes from the store's signals, so nothing here refreshes it. With a
 * null store the requests do nothing.
 */
#include "RecentFilesController.h"

#include <glog/logging.h>
#include <kestrix/AbstractRecentDocStore.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "RecentFilesModel.h"

namespace Kestrix::PDF {

RecentFilesController::RecentFilesController(const std::shared_ptr<AbstractRecentDocStore>& store,
                                             QObject* parent)
    : QObject(parent), m_store(store), m_model(new RecentFilesModel(this)) {
    m_model->SetDataProvider(m_store);
}

// The controller's share of the store is released first; QObject then deletes the child model,
// which holds its own share until then.
RecentFilesController::~RecentFilesController() = default;

void RecentFilesController::AttachToQmlEngine(QQmlApplicationEngine* engine) const {
    engine->rootContext()->setContextProperty("recentFilesModel", m_model);
}

void RecentFilesController::AddRecentFile(const QUrl& file) {
    if (!m_store) return;
    const QString path = file.toLocalFile();
    // toLocalFile gives an empty string for a URL that is not a file URL, such as an http one.
    if (path.isEmpty()) {
        LOG(WARNING) << "Not a local file, kept off the recent list: "
                     << file.toDisplayString().toStdString();
        return;
    }
    m_store->Add(path);
}

void RecentFilesController::RemoveFromRecent(const QUrl& file) {
    if (m_store) m_store->Remove(file.toLocalFile());
}

void RecentFilesController::ClearRecentFiles() {
    if (m_store) m_store->Clear();
}

}  // namespace Kestrix::PDF
