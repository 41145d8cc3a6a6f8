/*
 * Keeps the recent paths in memory and records each change as an edit. The list is read once at
 * construction; the destructor replays the edits on whatever is stored by then, so entries written
 * meanwhile by another user of the store are not simply overwritten. Previews play no part here:
 * the request callback is ignored and preview paths are empty.
 */
#include "recentdocstore/SimpleFileManager.h"

#include <QSignalBlocker>
#include <stdexcept>

#include "IndexError.h"
#include "RecentList.h"
#include "recentdocstore/RecentListEdits.h"

namespace Kestrix::PDF {

SimpleFileManager::SimpleFileManager(const std::shared_ptr<App::ISettingsManager>& settings,
                                     size_t limit)
    : m_settings(settings), m_limit(limit) {
    if (!m_settings) throw std::logic_error("NotNull can not initialized by null");
    for (const auto& entry : LoadRecentList(*m_settings)) m_entries.push_back(entry.first);
}

SimpleFileManager::~SimpleFileManager() {
    UpdateRecentList(*m_settings, [this](const RecentEntries& stored) {
        std::deque<QString> paths;
        for (const auto& entry : stored) paths.push_back(entry.first);
        // The replay starts from the stored list, not from m_entries, and applies the same limit.
        m_edits.ApplyTo(paths, m_limit);
        RecentEntries entries;
        // Only paths survive the rewrite; the preview name of every pair is stored empty.
        for (const QString& path : paths) entries.push_back({path, QString()});
        return entries;
    });
}

void SimpleFileManager::SetImageGetCallback(const PreviewRequest&) {}

void SimpleFileManager::Add(const QString& path) {
    {
        // Remove would emit FileRemoved; blocking it lets listeners see one FileAdded, sent after
        // the list is complete. The removal is still recorded as an edit.
        const QSignalBlocker blocker(this);
        Remove(path);
    }
    PutFirst(m_entries, path, m_limit);
    m_edits.Added(path);
    emit FileAdded();
}

void SimpleFileManager::Remove(const QString& path) {
    EraseAll(m_entries, path);
    m_edits.Removed(path);
    emit FileRemoved();
}

void SimpleFileManager::Clear() {
    m_entries.clear();
    m_edits.Cleared();
    emit FileRemoved();
}

size_t SimpleFileManager::FilesCount() const {
    return m_entries.size();
}

size_t SimpleFileManager::Limit() const {
    return m_limit;
}

QString SimpleFileManager::GetPreviewPath(int) const {
    return {};
}

QString SimpleFileManager::GetDocumentPath(int index) const {
    // A negative index, such as -1, gives an empty path without a log line, unlike one past the
    // end.
    if (index < 0) return {};
    if (static_cast<size_t>(index) >= m_entries.size()) {
        LogInvalidRecentIndex(__PRETTY_FUNCTION__, index, m_entries.size());
        return {};
    }
    return m_entries[index];
}

}  // namespace Kestrix::PDF
