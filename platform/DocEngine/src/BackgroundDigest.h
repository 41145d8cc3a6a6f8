#pragma once

#include <memory>
#include <string>

#include "FileIdentity.h"

namespace Kestrix::PDF::Pdfium {

// The digest of an open file's bytes, worked out on a thread that all documents share, so that
// opening a document does not wait for it. It stands for the bytes as they were opened: a file
// that changed before it was read to the end gets none.
class BackgroundDigest {
public:
    // Reads its own duplicate of `descriptor`; `opened` is the file as it was opened.
    BackgroundDigest(int descriptor, const FileIdentity& opened);
    // A digest still to be worked out is no longer wanted.
    ~BackgroundDigest();
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // Waits for the digest (or works it out at once when the thread has not begun it); empty
    // when the file changed meanwhile or could not be read.
    std::string Get() const;

    struct Job;

private:
    std::shared_ptr<Job> m_job;
};

// Returns once every digest asked for so far has been worked out; for tests, which change a
// file only after its document knows what it held.
void WaitForBackgroundDigests();

}  // namespace Kestrix::PDF::Pdfium
