#include "recentdocstore/ImagedFileManager.h"

#include <glog/logging.h>

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "IndexError.h"
#include "RecentList.h"

namespace Kestrix::PDF {
namespace {

QString PreviewNameFor(const QString& path) {
    return QString::number(std::hash<std::string>{}(path.toStdString())) + ".png";
}

// Stored names come back from the settings file and are deleted later: only names this store
// makes are accepted, so that a tampered value cannot point outside the preview folder.
bool IsPreviewName(const QString& name) {
    static const QRegularExpression pattern("^[0-9]+\\.png$");
    return pattern.match(name).hasMatch();
}

}  // namespace

ImagedFileManager::ImagedFileManager(const std::shared_ptr<App::ISettingsManager>& settings,
                                     size_t limit)
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
               "/RecentFiles"),
      m_settings(settings),
      m_limit(limit) {
    if (!m_settings) throw std::logic_error("NotNull can not initialized by null");
    for (const auto& entry : LoadRecentList(*m_settings)) {
        if (IsPreviewName(entry.second))
            m_entries.push_back(entry);
        else
            LOG(WARNING) << "Ignoring recent entry with an unexpected preview name";
    }
    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (m_entries.empty() && QDir::isAbsolutePath(dataLocation)) m_folder.removeRecursively();
    if (!m_folder.exists()) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": Recent files folder doesn't exist. Creatting one.";
        m_folder.mkpath(".");
    }
}

ImagedFileManager::~ImagedFileManager() {
    SaveRecentList(*m_settings, RecentEntries(m_entries.begin(), m_entries.end()));
}

void ImagedFileManager::SetImageGetCallback(const PreviewRequest& callback) {
    m_previewCallback = callback;
}

void ImagedFileManager::Add(const QString& path) {
    const QPair<QString, QString> entry{path, PreviewNameFor(path)};
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    m_entries.push_front(entry);
    if (m_entries.size() > m_limit) {
        const QSignalBlocker blocker(this);
        Remove(m_entries.back().first);
    }
    emit FileAdded();
    if (!m_previewCallback) {
        SavePreview(entry, QImage());
        return;
    }
    // The preview is rendered without the caller waiting; the store may be gone by then.
    const QPointer<ImagedFileManager> self(this);
    m_previewCallback(path, [self, entry](const QImage& preview) {
        if (self) self->SavePreview(entry, preview);
    });
}

void ImagedFileManager::SavePreview(const QPair<QString, QString>& entry, const QImage& preview) {
    // An entry removed meanwhile keeps no preview file.
    if (std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end()) return;
    if (!preview.save(m_folder.absoluteFilePath(entry.second)))
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Cannot save preview for: " << entry.first.toStdString();
}

void ImagedFileManager::Remove(const QString& path) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const auto& entry) { return entry.first == path; });
    if (found == m_entries.end()) return;
    if (!QFile::remove(m_folder.absoluteFilePath(found->second)))
        LOG(ERROR) << "Can't remove recent file " << found->second.toStdString();
    m_entries.erase(found);
    emit FileRemoved();
}

void ImagedFileManager::Clear() {
    {
        const QSignalBlocker blocker(this);
        while (!m_entries.empty()) Remove(m_entries.front().first);
    }
    emit FileRemoved();
}

size_t ImagedFileManager::FilesCount() const {
    return m_entries.size();
}

size_t ImagedFileManager::Limit() const {
    return m_limit;
}

bool ImagedFileManager::IsValidIndex(int index, const char* function) const {
    if (static_cast<size_t>(static_cast<unsigned>(index)) < m_entries.size()) return true;
    LogInvalidRecentIndex(function, index, m_entries.size());
    return false;
}

QString ImagedFileManager::GetPreviewPath(int index) const {
    if (!IsValidIndex(index, __PRETTY_FUNCTION__)) return {};
    return m_folder.absoluteFilePath(m_entries[index].second);
}

QString ImagedFileManager::GetDocumentPath(int index) const {
    if (!IsValidIndex(index, __PRETTY_FUNCTION__)) return {};
    return m_entries[index].first;
}

}  // namespace Kestrix::PDF
