#include "DocumentWriter.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

[[noreturn]] void ThrowWriteError(const std::string& what, const ioPath& path, int error) {
    ThrowEngineError(what + " " + path.string() + ": " + std::strerror(error), ErrorCode::Write);
}

// The mode a new file gets from the process umask, or the mode of the file it replaces.
mode_t TargetMode(const ioPath& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates an empty, uniquely named file in the target's folder and returns its path.
std::string CreateTemporaryBeside(const ioPath& target) {
    std::string pattern = target.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) ThrowWriteError("Cannot create a temporary file beside", target, errno);
    ::fchmod(fd, TargetMode(target));
    ::close(fd);
    return std::string(name.data());
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

void WriteDocument(DocumentState& document, const ioPath& path) {
    if (path.empty()) ThrowEngineError("Cannot write a document without a path", ErrorCode::Write);
    const std::string temporary = CreateTemporaryBeside(path);

    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1;
    options.do_compress = 1;
    options.do_encrypt = PDF_ENCRYPT_NONE;

    fz_context* ctx = document.ctx();
    bool failed = false;
    fz_try(ctx) {
        pdf_save_document(ctx, document.doc(), temporary.c_str(), &options);
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (failed) {
        const std::string reason = fz_caught_message(ctx);
        std::remove(temporary.c_str());
        ThrowEngineError("Cannot write " + path.string() + ": " + reason, ErrorCode::Write);
    }
    if (!SyncFile(temporary)) {
        const int error = errno;
        std::remove(temporary.c_str());
        ThrowWriteError("Cannot flush", path, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        ThrowWriteError("Cannot replace", path, error);
    }
    VLOG(10) << "Document written to " << path.string();
}

}  // namespace Kestrix::PDF::Pdfium
