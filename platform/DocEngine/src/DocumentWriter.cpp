#include "DocumentWriter.h"

#include <glog/logging.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "EditorStreams.h"
#include "ObjectStreams.h"
#include "RemovedPages.h"
#include "SaveTarget.h"
#include "Signatures.h"
#include "TemporaryFile.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// MuPDF writes through these into a temporary file, so that every write is checked and a
// failure keeps its cause.
void WriteOut(fz_context* ctx, void* file, const void* data, std::size_t size) {
    if (!static_cast<TemporaryFile*>(file)->Write(data, size))
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot write: %s", std::strerror(errno));
}

void SeekOut(fz_context* ctx, void* file, std::int64_t offset, int whence) {
    if (::lseek(static_cast<TemporaryFile*>(file)->descriptor(), off_t(offset), whence) < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
}

std::int64_t TellOut(fz_context* ctx, void* file) {
    const off_t position = ::lseek(static_cast<TemporaryFile*>(file)->descriptor(), 0, SEEK_CUR);
    if (position < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot tell: %s", std::strerror(errno));
    return position;
}

// An update appended to signed bytes reads back what was written.
fz_stream* ReadBack(fz_context* ctx, void* file) {
    return fz_open_file(ctx, static_cast<TemporaryFile*>(file)->path().c_str());
}

void TruncateOut(fz_context* ctx, void* file) {
    const int fd = static_cast<TemporaryFile*>(file)->descriptor();
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd, position) != 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot truncate: %s", std::strerror(errno));
}

void SaveInto(fz_context* ctx, pdf_document* doc, TemporaryFile& file,
              const pdf_write_options& options) {
    fz_output* out = fz_new_output(ctx, 64 * 1024, &file, WriteOut, nullptr, nullptr);
    out->seek = SeekOut;
    out->tell = TellOut;
    out->as_stream = ReadBack;
    out->truncate = TruncateOut;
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

void WriteWithEngine(DocumentState& document, const ioPath& path, TemporaryFile& file,
                     const pdf_write_options& options) {
    const std::string what = "Cannot write " + path.string();
    try {
        RunGuarded(document.ctx(), what.c_str(), ErrorCode::Write,
                   [&] { SaveInto(document.ctx(), document.doc(), file, options); });
    } catch (...) {
        // A failed write tells the cause better than the engine's message does.
        file.ThrowIfFailed("Cannot write");
        throw;
    }
}

// MuPDF counts an update it appended as part of the file it reads from, and would refer the
// next one back to it; here every save appends one update, with all changes since opening, to
// the bytes the document was read from.
std::unique_ptr<TemporaryFile> AppendChanges(DocumentState& document, const ioPath& path) {
    ReleaseEveryUnusedEditorStream(document);
    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = 1;
    options.do_compress = 1;
    options.do_encrypt = PDF_ENCRYPT_KEEP;
    document.doc()->startxref = document.OriginalStartXref();
    auto file = std::make_unique<TemporaryFile>(path);
    WriteWithEngine(document, path, *file, options);
    return file;
}

// Returns the file that holds the document.
std::unique_ptr<TemporaryFile> WriteWhole(DocumentState& document, const ioPath& path,
                                          Protection protection) {
    DetachRemovedPages(document);
    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1;
    options.do_compress = 1;
    options.do_encrypt = protection == Protection::Keep ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE;
    auto unpacked = std::make_unique<TemporaryFile>(path);
    WriteWithEngine(document, path, *unpacked, options);
    // A file without object streams may be meant for readers that know none (PDF/A-1 forbids
    // them), so only a file that had them gets them again.
    if (!document.PacksObjectStreams()) return unpacked;
    auto packed = std::make_unique<TemporaryFile>(path);
    const std::string password = protection == Protection::Keep ? document.Password() : "";
    if (PackObjectStreams(unpacked->path(), *packed, password)) return packed;
    // A write that failed is the disk's failure, and the save fails as any other would; where
    // the packing itself failed, the file is as complete without it.
    packed->ThrowIfFailed("Cannot write");
    return unpacked;
}

}  // namespace

KnownFile WriteDocument(DocumentState& document, const ioPath& path, Protection protection,
                        const std::function<void()>& checkTarget) {
    if (path.empty()) ThrowEngineError("Cannot write a document without a path", ErrorCode::Write);
    const WriteMode mode = ChooseWriteMode(document, path, protection);
    RemoveStaleTemporaries(path);
    const std::unique_ptr<TemporaryFile> written = mode == WriteMode::AppendToSigned
                                                       ? AppendChanges(document, path)
                                                       : WriteWhole(document, path, protection);
    written->ThrowIfFailed("Cannot write");
    std::string digest = ContentDigest(written->descriptor());
    const FileIdentity identity = written->ReplaceTarget(checkTarget);
    VLOG(10) << "Document written to " << path.string();
    return {identity, std::move(digest)};
}

}  // namespace Kestrix::PDF::Pdfium
