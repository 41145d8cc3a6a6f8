#pragma once

#include "diskaccess/IFileSystem.h"

namespace Kestrix {
namespace PDF {

// IFileSystem on the local disk. Temporary files go to a folder only the current user can
// enter (mode 0700), because they may hold decrypted copies of protected documents.
class FSOnIOTypes : public IFileSystem {
public:
    ioPath TempDirectory() override;
    bool RemoveDirectory(const ioPath& folder) override;
    bool Exists(const ioPath& path) override;
    bool Move(const ioPath& from, const ioPath& to) override;
    // Created with mode 0700: every folder made here holds temporary data.
    bool CreateDirectory(const ioPath& folder) override;
};

}  // namespace PDF
}  // namespace Kestrix
