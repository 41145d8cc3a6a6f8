/*
 * Removes an owned temporary file at most once, since releasing it also clears the remembered
 * path.
 */
#include "OwnedTempFile.h"

namespace Kestrix::PDF::Convertation {

void OwnedTempFile::Reset(const ioPath& path) {
    if (path != m_path) Release();
    m_path = path;
}

void OwnedTempFile::Release() {
    if (!m_path.empty() && m_path.exists()) m_path.remove();
    m_path = ioPath();
}

}  // namespace Kestrix::PDF::Convertation
