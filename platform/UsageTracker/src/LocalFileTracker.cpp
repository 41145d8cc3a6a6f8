/*
 * Appends usage events to a local file, one JSON object to a line. TrackEvent does the whole job
 * under the mutex: it moves a full file aside, opens the file if it is closed, builds the line and
 * appends it. The private helpers take no lock of their own and count on their caller to hold it.
 * A failure is logged and costs that event, and the next one tries again.
 */
#include "tracking/LocalFileTracker.h"

#include <glog/logging.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace Kestrix::Tracking {

namespace {
QJsonObject toJson(const IApplicationTracker::Parameters& common,
                   const IApplicationTracker::Parameters& parameters) {
    QJsonObject object;
    for (const auto& [key, value] : common)
        object.insert(QString::fromStdString(key), QString::fromStdString(value));
    // The event's own value wins over a common one of the same name.
    for (const auto& [key, value] : parameters)
        object.insert(QString::fromStdString(key), QString::fromStdString(value));
    return object;
}
}  // namespace

// The file is given the member, since the parameter has been moved from; this needs m_filePath
// declared before m_file.
LocalFileTracker::LocalFileTracker(QString filePath, qint64 sizeCap)
    : m_filePath(std::move(filePath)), m_sizeCap(sizeCap), m_file(m_filePath) {}

LocalFileTracker::~LocalFileTracker() = default;

QString LocalFileTracker::DefaultFilePath() {
    const QString configured = qEnvironmentVariable("FOLVEX_USAGE_EVENTS_FILE");
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/usage-events.jsonl");
}

// Only lifts the gate and ignores its arguments. The file is opened by the first event, so a run
// without events makes none.
void LocalFileTracker::StartTracking(const std::string&, const std::string&, const std::string&,
                                     const std::string&) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = true;
}

void LocalFileTracker::StopTracking() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_file.close();
}

void LocalFileTracker::SetCommonParameters(const Parameters& parameters) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole earlier set; nothing is merged.
    m_commonParameters = parameters;
}

void LocalFileTracker::TrackEvent(const std::string& name, const Parameters& parameters) {
    VLOG(10) << "Usage event " << name;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tested under the lock, so no event is written once StopTracking has returned.
    if (!m_started) return;
    // Comes before openFile because it may close the file and move it away.
    rotateIfFull();
    if (!openFile()) return;
    QJsonObject line;
    line.insert(QStringLiteral("ts"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    line.insert(QStringLiteral("event"), QString::fromStdString(name));
    line.insert(QStringLiteral("params"), toJson(m_commonParameters, parameters));
    // Compact JSON escapes line breaks inside values, so the added '\n' is the only one and each
    // event stays on one line.
    appendWholeLine(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

// A line the disk had no room for is taken back: a part of it would run into the next line, and
// spoil both.
void LocalFileTracker::appendWholeLine(const QByteArray& bytes) {
    // The length before the write is where a partly written line is cut off again.
    const qint64 end = m_file.size();
    if (m_file.write(bytes) == bytes.size()) return;
    LOG(WARNING) << "A usage event was not recorded: " << m_file.errorString().toStdString();
    // If the cut fails too, the file is closed and the next event opens it afresh.
    if (!m_file.resize(end)) m_file.close();
}

bool LocalFileTracker::openFile() {
    if (m_file.isOpen()) return true;
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        LOG(WARNING) << "Usage events are not recorded: no folder for "
                     << info.absolutePath().toStdString();
        return false;
    }
    // Unbuffered: every line reaches the file, or fails, in one write.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text |
                     QIODevice::Unbuffered)) {
        LOG(WARNING) << "Usage events are not recorded: " << m_file.errorString().toStdString();
        return false;
    }
    // The events describe how this user works: readable by the user only.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void LocalFileTracker::rotateIfFull() {
    // A closed file is measured by its path, so one left full by an earlier run is moved aside at
    // the first event; a missing file counts as 0.
    const qint64 size = m_file.isOpen() ? m_file.size() : QFileInfo(m_filePath).size();
    // The size is tested before the write: with a cap of 1000, a file of 999 bytes still takes one
    // more line and may end above the cap.
    if (size < m_sizeCap) return;
    // A file left open would go on taking lines under its new name.
    m_file.close();
    const QString old = m_filePath + QStringLiteral(".old");
    // QFile::rename does not overwrite, so the older file has to go first.
    QFile::remove(old);
    // If the file cannot be moved it is deleted, giving up its events to keep the size bounded.
    if (!QFile::rename(m_filePath, old)) QFile::remove(m_filePath);
}

}  // namespace Kestrix::Tracking
