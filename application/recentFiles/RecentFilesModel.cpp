/*
 * Presents the store's entries as a flat list with a fixed number of rows. Nothing is cached: each
 * read goes to the store, and the store's add and remove signals make views read again. A null
 * store gives no rows and counts as empty.
 */
#include "RecentFilesModel.h"

#include <kestrix/AbstractRecentDocStore.h>

#include <QFileInfo>
#include <QUrl>

namespace Kestrix::PDF {

RecentFilesModel::RecentFilesModel(QObject* parent) : QAbstractListModel(parent) {}

RecentFilesModel::~RecentFilesModel() = default;

void RecentFilesModel::SetDataProvider(const std::shared_ptr<AbstractRecentDocStore>& store) {
    // Must run while m_store still points to the old store, or its signals would keep reaching
    // this model.
    if (m_store) disconnect(m_store.get(), nullptr, this, nullptr);
    m_store = store;
    if (!m_store) return;
    connect(m_store.get(), &AbstractRecentDocStore::FileAdded, this,
            &RecentFilesModel::onStoreChanged);
    connect(m_store.get(), &AbstractRecentDocStore::FileRemoved, this,
            &RecentFilesModel::onStoreChanged);
}

void RecentFilesModel::onStoreChanged() {
    // Sent for additions and removals alike, so QML re-evaluates recentFilesEmpty even when its
    // value stays the same.
    emit recentFilesQuantityChanged();
    // The row count never changes, only what the rows hold; views re-read every row.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

bool RecentFilesModel::isRecentFilesEmpty() const {
    return !m_store || m_store->FilesCount() == 0;
}

int RecentFilesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a view is asking for children of a row, and a flat list has none.
    if (parent.isValid() || !m_store) return 0;
    return static_cast<int>(m_store->Limit());
}

QVariant RecentFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !m_store) return {};
    const int row = index.row();
    // With a limit of 10 and 3 stored files, rows 3 to 9 end here. They return empty values of the
    // role's usual type, so QML bindings to a url or string do not receive undefined.
    if (static_cast<size_t>(row) >= m_store->FilesCount()) {
        switch (role) {
            case DocPreviewRole:
            case DocUrlRole:
                return QUrl();
            case DocNameRole:
            case DocPathRole:
                return QString();
            default:
                return {};
        }
    }
    switch (role) {
        case DocPreviewRole:
            // QML image sources are URLs, so the path is converted instead of being returned as
            // text.
            return QUrl::fromLocalFile(m_store->GetPreviewPath(row));
        case DocNameRole:
            return QFileInfo(m_store->GetDocumentPath(row)).fileName();
        case DocUrlRole:
            return QUrl::fromLocalFile(m_store->GetDocumentPath(row));
        case DocPathRole:
            return m_store->GetDocumentPath(row);
        default:
            return {};
    }
}

QHash<int, QByteArray> RecentFilesModel::roleNames() const {
    // Starts from the base names so that the standard roles stay available next to the four added
    // ones. QML delegates use these strings, so renaming one breaks them.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(DocPreviewRole, "docPreview");
    roles.insert(DocNameRole, "docName");
    roles.insert(DocUrlRole, "docUrl");
    roles.insert(DocPathRole, "docPath");
    return roles;
}

}  // namespace Kestrix::PDF
