#pragma once

#include <deque>
#include <memory>

#include "kestrix/AbstractRecentDocStore.h"
#include "kestrix/ISettingsManager.h"
#include "recentdocstore/RecentListEdits.h"

namespace Kestrix::PDF {

// The recent list as plain paths. Loaded from the settings store when constructed and written
// back when destroyed; what other instances of the program stored meanwhile is kept, with this
// instance's own changes done again on top.
class SimpleFileManager : public AbstractRecentDocStore {
    Q_OBJECT

public:
    SimpleFileManager(const std::shared_ptr<App::ISettingsManager>& settings, size_t limit);
    ~SimpleFileManager() override;

    // Plain paths have no previews: the callback is not used.
    void SetImageGetCallback(const PreviewRequest& callback) override;
    void Add(const QString& path) override;
    // Signals FileRemoved also when the path was not in the list.
    void Remove(const QString& path) override;
    void Clear() override;
    size_t FilesCount() const override;
    size_t Limit() const override;
    QString GetPreviewPath(int index) const override;
    QString GetDocumentPath(int index) const override;

private:
    std::deque<QString> m_entries;
    RecentListEdits m_edits;
    std::shared_ptr<App::ISettingsManager> m_settings;
    size_t m_limit;
};

}  // namespace Kestrix::PDF
