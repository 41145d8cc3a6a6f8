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

#include "ObjectStreams.h"
#include "RemovedPages.h"
#include "SaveTarget.h"
#include "Signatures.h"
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

enum class WriteMode { Whole, AppendToSigned };

// An update appended to signed bytes must keep their encryption, so a copy without protection
// is written whole.
WriteMode ChooseWriteMode(DocumentState& document, const ioPath& path, Protection protection) {
    if (document.BreakingSignaturesAllowed() || !HasSignedFields(document)) return WriteMode::Whole;
    pdf_document* doc = document.doc();
    const bool keepsEncryption = protection == Protection::Keep || !doc->crypt;
    if (doc->file && !doc->repair_attempted && keepsEncryption && !HasRemovedPages(document))
        return WriteMode::AppendToSigned;
    ThrowEngineError("Writing " + path.string() + " whole would invalidate its digital signatures",
                     ErrorCode::SignaturesWouldBreak);
}

void WriteWithEngine(DocumentState& document, const ioPath& path, const std::string& file,
                     const pdf_write_options& options) {
    RunGuarded(document.ctx(), ("Cannot write " + path.string()).c_str(), ErrorCode::Write,
               [&] { SaveInto(document.ctx(), document.doc(), file, options); });
}

// MuPDF counts an update it appended as part of the file it reads from, and would refer the
// next one back to it; here every save appends one update, with all changes since opening, to
// the bytes the document was read from.
void AppendChanges(DocumentState& document, const ioPath& path, const std::string& file) {
    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = 1;
    options.do_compress = 1;
    options.do_encrypt = PDF_ENCRYPT_KEEP;
    document.doc()->startxref = document.OriginalStartXref();
    WriteWithEngine(document, path, file, options);
}

void WriteWhole(DocumentState& document, const ioPath& path, const std::string& file,
                Protection protection) {
    DetachRemovedPages(document);
    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1;
    options.do_compress = 1;
    options.do_encrypt = protection == Protection::Keep ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE;
    // A file without object streams may be meant for readers that know none (PDF/A-1 forbids
    // them), so only a file that had them gets them again.
    if (!document.doc()->has_xref_streams) {
        WriteWithEngine(document, path, file, options);
        return;
    }
    const std::string unpacked = CreateTemporaryBeside(path);
    try {
        WriteWithEngine(document, path, unpacked, options);
    } catch (...) {
        std::remove(unpacked.c_str());
        throw;
    }
    const std::string password = protection == Protection::Keep ? document.Password() : "";
    // Packing only saves room: without it the file is as complete.
    if (PackObjectStreams(unpacked, file, password)) {
        std::remove(unpacked.c_str());
    } else if (std::rename(unpacked.c_str(), file.c_str()) != 0) {
        const int error = errno;
        std::remove(unpacked.c_str());
        ThrowWriteError("Cannot write", path, error);
    }
}

}  // namespace

std::string WriteDocument(DocumentState& document, const ioPath& path, Protection protection) {
    if (path.empty()) ThrowEngineError("Cannot write a document without a path", ErrorCode::Write);
    const WriteMode mode = ChooseWriteMode(document, path, protection);
    RemoveStaleTemporaries(path);
    const std::string temporary = CreateTemporaryBeside(path);
    try {
        if (mode == WriteMode::AppendToSigned)
            AppendChanges(document, path, temporary);
        else
            WriteWhole(document, path, temporary, protection);
        if (!SyncFile(temporary)) ThrowWriteError("Cannot flush", path, errno);
        std::string digest = ContentDigest(ioPath(temporary));
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            ThrowWriteError("Cannot replace", path, errno);
        VLOG(10) << "Document written to " << path.string();
        return digest;
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
}

}  // namespace Kestrix::PDF::Pdfium
