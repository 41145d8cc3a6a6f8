#include "recentdocstore/SimpleFileManager.h"

#include <QSignalBlocker>
#include <algorithm>
#include <stdexcept>

#include "IndexError.h"
#include "RecentList.h"

namespace Kestrix::PDF {

SimpleFileManager::SimpleFileManager(const std::shared_ptr<App::ISettingsManager>& settings,
                                     size_t limit)
    : m_settings(settings), m_limit(limit) {
    if (!m_settings) throw std::logic_error("NotNull can not initialized by null");
    for (const auto& entry : LoadRecentList(*m_settings)) m_entries.push_back(entry.first);
}

SimpleFileManager::~SimpleFileManager() {
    RecentEntries entries;
    for (const QString& path : m_entries) entries.push_back({path, QString()});
    SaveRecentList(*m_settings, entries);
}

void SimpleFileManager::SetImageGetCallback(const std::function<QImage(const QString&)>&) {}

void SimpleFileManager::Add(const QString& path) {
    {
        const QSignalBlocker blocker(this);
        Remove(path);
    }
    m_entries.push_front(path);
    if (m_entries.size() > m_limit) m_entries.pop_back();
    emit FileAdded();
}

void SimpleFileManager::Remove(const QString& path) {
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    emit FileRemoved();
}

void SimpleFileManager::Clear() {
    m_entries.clear();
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
    if (index < 0) return {};
    if (static_cast<size_t>(index) >= m_entries.size()) {
        LogInvalidRecentIndex(__PRETTY_FUNCTION__, index, m_entries.size());
        return {};
    }
    return m_entries[index];
}

}  // namespace Kestrix::PDF
