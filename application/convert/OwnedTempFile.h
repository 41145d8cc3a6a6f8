#pragma once

#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Convertation {

// Owns a temporary file by its path: the file is removed from disk when it is released, when
// the owner goes, or when another file takes its place.
class OwnedTempFile {
public:
    OwnedTempFile() = default;
    OwnedTempFile(const OwnedTempFile&) = delete;
    OwnedTempFile& operator=(const OwnedTempFile&) = delete;
    ~OwnedTempFile() { Release(); }

    // Takes `path`; the previous file goes unless it is the same one.
    void Reset(const ioPath& path);
    void Release();
    const ioPath& Path() const { return m_path; }

private:
    ioPath m_path;
};

}  // namespace Kestrix::PDF::Convertation
