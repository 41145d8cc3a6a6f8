#include "SessionMarker.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace Kestrix::App {

namespace {
const QString MARKER_SUFFIX = QStringLiteral(".running");
const QString STARTING_SUFFIX = QStringLiteral(".starting");

QByteArray markerPath(const QString& folder, const std::string& id, const QString& suffix) {
    return QFile::encodeName(folder + '/' + QString::fromStdString(id) + suffix);
}

// Close-on-exec, so that a child process (a browser, a file manager) never keeps a marker
// locked after this process has died.
int openForLocking(const QByteArray& path, int flags) {
    return ::open(path.constData(), flags | O_RDWR | O_CLOEXEC, 0600);
}

bool tryLock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Whether the open file is still the one linked at path (another instance may have removed
// it between our open and our lock).
bool stillLinked(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat linked {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &linked) == 0 &&
           opened.st_dev == linked.st_dev && opened.st_ino == linked.st_ino;
}
}  // namespace

SessionMarker::SessionMarker()
    : SessionMarker(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/Kestrix/Folvex/sessions")) {}

SessionMarker::SessionMarker(const QString& folder)
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()), m_folder(folder) {
    if (!QDir().mkpath(m_folder)) {
        LOG(WARNING) << "Cannot mark the session as running in " << m_folder.toStdString();
        return;
    }
    markRunning();
    collectDeadSessions();
}

SessionMarker::~SessionMarker() {
    if (m_lock < 0) return;
    ::unlink(markerPath(m_folder, m_id, MARKER_SUFFIX).constData());
    ::close(m_lock);
}

// The marker is locked before it gets the name other instances look for, so no instance can
// ever find it unlocked while this one runs.
void SessionMarker::markRunning() {
    const QByteArray starting = markerPath(m_folder, m_id, STARTING_SUFFIX);
    m_lock = openForLocking(starting, O_CREAT | O_EXCL);
    if (m_lock >= 0 && tryLock(m_lock) &&
        ::rename(starting.constData(), markerPath(m_folder, m_id, MARKER_SUFFIX).constData()) == 0)
        return;
    PLOG(WARNING) << "Cannot mark the session as running in " << m_folder.toStdString();
    if (m_lock >= 0) ::close(m_lock);
    ::unlink(starting.constData());
    m_lock = -1;
}

void SessionMarker::collectDeadSessions() {
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList({'*' + MARKER_SUFFIX}, QDir::Files, QDir::Name)) {
        const std::string id = name.chopped(MARKER_SUFFIX.size()).toStdString();
        if (id == m_id) continue;
        const QByteArray path = markerPath(m_folder, id, MARKER_SUFFIX);
        const int fd = openForLocking(path, 0);
        if (fd < 0) continue;  // removed meanwhile by another instance
        if (tryLock(fd) && stillLinked(fd, path)) {
            m_crashed.push_back(id);
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}

}  // namespace Kestrix::App
