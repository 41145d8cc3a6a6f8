#include "BackgroundDigest.h"

#include <unistd.h>

namespace Kestrix::PDF::Pdfium {

BackgroundDigest::BackgroundDigest(int descriptor, const FileIdentity& opened)
    : m_result(std::make_shared<Result>()) {
    m_result->descriptor = ::dup(descriptor);
    if (m_result->descriptor < 0) return;  // no digest: the file counts as changed
    m_task = std::make_unique<BackgroundTask>(
        [result = m_result, opened](const std::atomic<bool>& unwanted) {
            // The file must be the same before and after it is read.
            const int fd = result->descriptor;
            if (!IsUnchanged(ReadFileIdentity(fd), opened)) return;
            std::string digest = ContentDigest(fd, &unwanted);
            if (IsUnchanged(ReadFileIdentity(fd), opened)) result->digest = std::move(digest);
            // Read once: the file need not stay open twice for the rest of the document's life.
            ::close(fd);
            result->descriptor = -1;
        });
}

BackgroundDigest::~BackgroundDigest() = default;

BackgroundDigest::Result::~Result() {
    if (descriptor >= 0) ::close(descriptor);
}

std::string BackgroundDigest::Get() const {
    if (!m_task) return {};
    m_task->Finish();
    return m_result->digest;
}

}  // namespace Kestrix::PDF::Pdfium
