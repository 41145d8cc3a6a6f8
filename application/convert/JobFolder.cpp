/*
 * Gives the process its own temporary folder, marks it as in use with a file lock, and clears
 * folders whose process is gone. TempDirectory makes the folder on first use and again if it
 * vanished; the destructor removes it.
 */
#include "JobFolder.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <cerrno>

namespace Kestrix::PDF::Convertation {
namespace {

const char* const kOwnerLock = "/owner.lock";

bool IsOurRealFolder(const std::string& path) {
    // lstat does not follow links, so a symbolic link to a folder is refused.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Signal 0 only tests for existence. A failure such as EPERM still means the process exists; only
// ESRCH means it does not.
bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// An open descriptor holding the folder's owner lock, or -1 when another process holds it.
int TakeOwnerLock(const std::string& folder, int extraFlags) {
    const std::string path = folder + kOwnerLock;
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
    // lock beyond this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

JobFolderFileSystem::~JobFolderFileSystem() {
    if (m_ownerLock < 0) return;
    QDir(QString::fromStdString(m_folder)).removeRecursively();
    ::close(m_ownerLock);
}

ioPath JobFolderFileSystem::TempDirectory() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_ownerLock >= 0 && IsOurRealFolder(m_folder)) return ioPath(m_folder);
    const ioPath base = FSOnIOTypes::TempDirectory();
    if (base.empty()) return {};
    const std::string folder = base.string() + "/conversion-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), S_IRWXU);  // may exist: it was removed meanwhile, or is ours
    if (!IsOurRealFolder(folder)) {
        LOG(ERROR) << "Cannot make the conversion folder " << folder;
        return {};
    }
    // Reached with a descriptor only when the folder vanished; it locks a deleted file and is
    // replaced.
    if (m_ownerLock >= 0) ::close(m_ownerLock);
    m_ownerLock = TakeOwnerLock(folder, O_CREAT);
    // The folder is used even without the lock; the next call tries to lock it again.
    if (m_ownerLock < 0) LOG(WARNING) << "Cannot lock the conversion folder " << folder;
    m_folder = folder;
    return ioPath(m_folder);
}

int RemoveStaleJobFolders(const QString& base) {
    // At most nine digits, so toInt cannot overflow: 999999999 is below 2147483647.
    static const QRegularExpression kName("^conversion-([0-9]{1,9})$");
    int removed = 0;
    const QFileInfoList entries =
        QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = kName.match(entry.fileName());
        if (!match.hasMatch()) continue;
        const pid_t owner = match.captured(1).toInt();
        const std::string folder = entry.filePath().toStdString();
        if (owner == ::getpid() || !IsOurRealFolder(folder) || ProcessRuns(owner)) continue;
        // No O_CREAT: a missing lock file must stay missing for the test below.
        const int lock = TakeOwnerLock(folder, 0);
        // Without a lock file the owner died before making it; a held lock means it lives.
        if (lock < 0 && QFileInfo::exists(entry.filePath() + kOwnerLock)) continue;
        if (QDir(entry.filePath()).removeRecursively()) ++removed;
        if (lock >= 0) ::close(lock);
    }
    if (removed) LOG(INFO) << "Removed " << removed << " conversion folders of earlier runs";
    return removed;
}

}  // namespace Kestrix::PDF::Convertation
