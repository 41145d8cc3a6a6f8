#pragma once

#include <QDir>
#include <QPair>
#include <deque>
#include <memory>

#include "kestrix/AbstractRecentDocStore.h"
#include "kestrix/ISettingsManager.h"

namespace Kestrix::PDF {

// The recent list with a PNG preview per entry, kept in "RecentFiles" under the application's
// local data folder. Loaded from the settings store when constructed, written back when
// destroyed.
class ImagedFileManager : public AbstractRecentDocStore {
    Q_OBJECT

public:
    ImagedFileManager(const std::shared_ptr<App::ISettingsManager>& settings, size_t limit);
    ~ImagedFileManager() override;

    void SetImageGetCallback(const PreviewRequest& callback) override;
    void Add(const QString& path) override;
    // Signals FileRemoved only when the path was in the list.
    void Remove(const QString& path) override;
    void Clear() override;
    size_t FilesCount() const override;
    size_t Limit() const override;
    QString GetPreviewPath(int index) const override;
    QString GetDocumentPath(int index) const override;

private:
    bool IsValidIndex(int index, const char* function) const;
    // Writes the preview of an entry that is still listed.
    void SavePreview(const QPair<QString, QString>& entry, const QImage& preview);

    QDir m_folder;
    std::deque<QPair<QString, QString>> m_entries;  // (document path, preview file name)
    std::shared_ptr<App::ISettingsManager> m_settings;
    size_t m_limit;
    PreviewRequest m_previewCallback;
};

}  // namespace Kestrix::PDF
