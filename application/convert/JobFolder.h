#pragma once

#include <QString>
#include <mutex>
#include <string>

#include "diskaccess/FSOnIOTypes.h"

namespace Kestrix::PDF::Convertation {

// The file system of the conversion jobs, whose temporary folder is this process's own
// "conversion-<pid>" inside the user's private temporary folder. While the folder is in use the
// process holds a lock on its "owner.lock" file; the kernel drops the lock when the process
// ends in any way, so a later start can tell folders left by a crash or kill from those of
// programs still running. The folder goes with this object. Usable from any thread.
class JobFolderFileSystem : public FSOnIOTypes {
public:
    JobFolderFileSystem() = default;
    ~JobFolderFileSystem() override;
    JobFolderFileSystem(const JobFolderFileSystem&) = delete;
    JobFolderFileSystem& operator=(const JobFolderFileSystem&) = delete;

    ioPath TempDirectory() override;

private:
    std::mutex m_lock;
    std::string m_folder;
    int m_ownerLock = -1;
};

// Removes the job folders under `base` whose owner is gone: named "conversion-<pid>", a real
// folder of the current user, its owner lock free and no process with that pid running.
// Nothing else is touched. Returns how many were removed.
int RemoveStaleJobFolders(const QString& base);

}  // namespace Kestrix::PDF::Convertation
