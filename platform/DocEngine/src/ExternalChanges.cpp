#include "ExternalChanges.h"

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The digest of what the document's own file held when it was last read or written; empty
// when nobody knows.
std::string KnownDigest(const DocumentState& state, const KnownFile& own) {
    if (!own.digest.empty()) return own.digest;
    // Not written since it was opened: the file held what the document was read from.
    const SourceFile* source = state.Source();
    return source && IsUnchanged(own.identity, source->original()) ? source->Digest()
                                                                   : std::string();
}

// Whether the file at the target holds the bytes whose digest is `known`.
bool HoldsKnownBytes(const DocumentState& state, const SaveTarget& target,
                     const std::string& known) {
    if (known.empty()) return false;
    // The file the document reads itself, just found to hold the bytes opened: not read again.
    const SourceFile* source = state.Source();
    if (source && IsUnchanged(target.existing, source->LastSeenAsOpened()))
        return known == source->Digest();
    return ContentDigest(target.path) == known;
}

}  // namespace

void CheckSourceAsOpened(const DocumentState& state, const std::string& purpose) {
    const SourceFile* source = state.Source();
    if (source && !source->StillAsOpened())
        ThrowEngineError("Cannot " + purpose + ": " + state.Path().string() +
                             " was rewritten by another program while it was open",
                         ErrorCode::SourceRewritten);
}

void CheckNotChangedElsewhere(DocumentState& state, const SaveTarget& target, bool overOwnFile) {
    CheckSourceAsOpened(state, "write " + target.path.string());
    const KnownFile own = state.OwnFile();
    // A file that is gone is written anew: nobody else's content is lost by that.
    if (!overOwnFile || !own.identity.exists || !target.existing.exists ||
        IsUnchanged(own.identity, target.existing))
        return;
    const std::string known = KnownDigest(state, own);
    if (own.identity.size != target.existing.size || !HoldsKnownBytes(state, target, known))
        ThrowEngineError("Cannot write " + target.path.string() + ": " + state.Path().string() +
                             " was changed by another program after it was opened",
                         ErrorCode::FileChanged);
    // Only its time changed (a touch, a backup or sync tool) or it was replaced by the same
    // bytes: the save goes ahead, and the next one need not read the file again.
    state.SetOwnFile({target.existing, known});
}

}  // namespace Kestrix::PDF::Pdfium
