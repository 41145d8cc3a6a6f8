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

#include "RemovedPages.h"
#include "SaveTarget.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

[[noreturn]] void ThrowWriteError(const std::string& what, const ioPath& path, int error) {
    ThrowEngineError(what + " " + path.string() + ": " + std::strerror(error), ErrorCode::Write);
}

// Mode and owner of the file being replaced; a new file gets the umask's mode and our owner.
struct FileOwnership {
    mode_t mode = 0;
    uid_t owner = uid_t(-1);
    gid_t group = gid_t(-1);
};

FileOwnership OwnershipFor(const ioPath& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return {mode_t(info.st_mode & 07777), info.st_uid, info.st_gid};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return {mode_t(0666 & ~mask)};
}

// Creates an empty, uniquely named file in the target's folder, already with the mode and
// owner the target will have, and returns its path.
std::string CreateTemporaryBeside(const ioPath& target) {
    const FileOwnership ownership = OwnershipFor(target);
    const std::string pattern = TemporaryPatternBeside(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) ThrowWriteError("Cannot create a temporary file beside", target, errno);
    // Not every user may hand a file to another owner or group; what is allowed is kept.
    if (ownership.owner != uid_t(-1) && ::fchown(fd, ownership.owner, ownership.group) != 0 &&
        ::fchown(fd, uid_t(-1), ownership.group) != 0)
        VLOG(10) << "The saved file keeps its writer as owner: " << std::strerror(errno);
    ::fchmod(fd, ownership.mode);
    ::close(fd);
    return std::string(name.data());
}

// Writes into the file made above: opened for appending, so it is not created anew and keeps
// its mode and owner.
void SaveInto(fz_context* ctx, pdf_document* doc, const std::string& file,
              const pdf_write_options& options) {
    fz_output* out = fz_new_output_with_path(ctx, file.c_str(), 1);
    fz_try(ctx) {
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

void WriteDocument(DocumentState& document, const ioPath& path, Protection protection) {
    if (path.empty()) ThrowEngineError("Cannot write a document without a path", ErrorCode::Write);
    DetachRemovedPages(document);
    RemoveStaleTemporaries(path);
    const std::string temporary = CreateTemporaryBeside(path);

    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1;
    options.do_compress = 1;
    options.do_encrypt = protection == Protection::Keep ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE;

    fz_context* ctx = document.ctx();
    bool failed = false;
    fz_try(ctx) {
        SaveInto(ctx, document.doc(), temporary, options);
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
