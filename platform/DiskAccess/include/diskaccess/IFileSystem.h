#pragma once

#include "kestrix/ioPath.h"

namespace Kestrix {
namespace PDF {

// The file operations that the converter decorators and the merger need.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // An existing, writable folder for temporary files, private to the current user.
    virtual ioPath TempDirectory() = 0;
    // Removes the folder with everything in it.
    virtual bool RemoveDirectory(const ioPath& folder) = 0;
    // True when a file or folder exists at the path.
    virtual bool Exists(const ioPath& path) = 0;
    // Moves a file, also onto another volume; never replaces an existing file.
    virtual bool Move(const ioPath& from, const ioPath& to) = 0;
    // Creates one folder in an existing parent.
    virtual bool CreateDirectory(const ioPath& folder) = 0;
};

}  // namespace PDF
}  // namespace Kestrix
