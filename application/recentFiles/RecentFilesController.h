#pragma once

#include <QObject>
#include <QUrl>
#include <memory>

class QQmlApplicationEngine;

namespace Kestrix::PDF {

class AbstractRecentDocStore;
class RecentFilesModel;

// Takes the program's recent-list requests to the recent documents store and publishes the
// list to QML as "recentFilesModel". With its model it is the store's last holder, so the
// store writes its list when the controller goes.
class RecentFilesController : public QObject {
    Q_OBJECT
public:
    RecentFilesController(const std::shared_ptr<AbstractRecentDocStore>& store,
                          QObject* parent = nullptr);
    ~RecentFilesController() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine) const;
    RecentFilesModel* GetModel() const { return m_model; }

public slots:
    // Only local files belong on the list; other URLs are ignored.
    void AddRecentFile(const QUrl& file);
    void RemoveFromRecent(const QUrl& file);
    void ClearRecentFiles();

private:
    std::shared_ptr<AbstractRecentDocStore> m_store;
    RecentFilesModel* m_model;  // a QObject child
};

}  // namespace Kestrix::PDF
