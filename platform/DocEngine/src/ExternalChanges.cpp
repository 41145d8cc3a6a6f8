#include "ExternalChanges.h"

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The digest of what the document's own file held when it was last read or written; empty
// when nobody knows.
std::string KnownDigest(const DocumentState& state, const KnownFile& own) {
    if (!own.digest.empty()) return own.digest;
    // Not written since it was opened: the file held what the private copy holds.
    const SourceSnapshot* snapshot = state.Snapshot();
    return snapshot && IsUnchanged(own.identity, snapshot->original()) ? snapshot->Digest()
                                                                       : std::string();
}

[[noreturn]] void Refuse(const DocumentState& state, const SaveTarget& target) {
    ThrowEngineError("Cannot write " + target.path.string() + ": " + state.Path().string() +
                         " was changed by another program after it was opened",
                     ErrorCode::FileChanged);
}

}  // namespace

void CheckNotChangedElsewhere(DocumentState& state, const SaveTarget& target, bool overOwnFile) {
    const KnownFile own = state.OwnFile();
    // A file that is gone is written anew: nobody else's content is lost by that.
    if (overOwnFile && own.identity.exists && target.existing.exists &&
        !IsUnchanged(own.identity, target.existing)) {
        const std::string known = KnownDigest(state, own);
        const bool sameBytes = !known.empty() && own.identity.size == target.existing.size &&
                               ContentDigest(target.path) == known;
        if (!sameBytes) Refuse(state, target);
        // Only its time changed (a touch, a backup or sync tool) or it was replaced by the same
        // bytes: the save goes ahead, and the next one need not read the file again.
        state.SetOwnFile({target.existing, known});
    }
    if (state.Snapshot()) return;
    const FileIdentity source = state.SourceIdentity();
    const FileIdentity sourceNow = ReadFileIdentity(state.SourcePath());
    if (IsSameFile(source, sourceNow) && !IsUnchanged(source, sourceNow)) Refuse(state, target);
}

}  // namespace Kestrix::PDF::Pdfium
