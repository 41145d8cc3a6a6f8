#pragma once

#include <QAbstractListModel>
#include <memory>

namespace Kestrix::PDF {

class AbstractRecentDocStore;

// The recent documents, newest first. It always has as many rows as the store may hold; rows
// past the stored entries carry empty values, and the QML hides them.
class RecentFilesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool recentFilesEmpty READ isRecentFilesEmpty NOTIFY recentFilesQuantityChanged)

public:
    enum Role {
        DocPreviewRole = Qt::UserRole + 1,
        DocNameRole,
        DocUrlRole,
        DocPathRole,
    };

    explicit RecentFilesModel(QObject* parent = nullptr);
    ~RecentFilesModel() override;

    // Follows the store's changes from now on; a null store leaves the model empty.
    void SetDataProvider(const std::shared_ptr<AbstractRecentDocStore>& store);

    bool isRecentFilesEmpty() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void recentFilesQuantityChanged();

private:
    void onStoreChanged();

    std::shared_ptr<AbstractRecentDocStore> m_store;
};

}  // namespace Kestrix::PDF
