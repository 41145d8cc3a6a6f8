#pragma once

#include <string>

#include "BackgroundWork.h"
#include "FileIdentity.h"

namespace Kestrix::PDF::Pdfium {

// The digest of an open file's bytes, worked out in the background (BackgroundWork.h). It
// stands for the bytes as they were opened: a file that changed before it was read to the end
// gets none.
class BackgroundDigest {
public:
    // Reads its own duplicate of `descriptor`; `opened` is the file as it was opened.
    BackgroundDigest(int descriptor, const FileIdentity& opened);
    ~BackgroundDigest();
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // Waits for the digest, or works it out at once; empty when the file changed meanwhile or
    // could not be read.
    std::string Get() const;

private:
    // Shared with the task, which may outlive this object for a moment; the last to go closes
    // the descriptor.
    struct Result {
        ~Result();
        int descriptor = -1;
        std::string digest;
    };
    std::shared_ptr<Result> m_result;
    std::unique_ptr<BackgroundTask> m_task;
};

}  // namespace Kestrix::PDF::Pdfium
