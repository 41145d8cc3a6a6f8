#pragma once

#include "DocumentState.h"
#include "SaveTarget.h"

namespace Kestrix::PDF::Pdfium {

// Throws Kestrix::Exception when writing `target` would lose what another program wrote or
// would write a mix of two versions:
// - ErrorCode::SourceRewritten anywhere, when the document is read from its file itself (no
//   private copy) and that file was rewritten in place with other bytes, since its objects not
//   read yet now hold those;
// - ErrorCode::FileChanged over the document's own file, when its bytes are no longer those the
//   document last read or wrote (a changed time alone does not count); a copy elsewhere still
//   holds the user's changes.
void CheckNotChangedElsewhere(DocumentState& state, const SaveTarget& target, bool overOwnFile);

// Throws Kestrix::Exception (ErrorCode::SourceRewritten) when the document's objects not read
// yet no longer hold the bytes it was opened with (see above), before they are copied elsewhere.
void CheckSourceAsOpened(const DocumentState& state, const std::string& purpose);

}  // namespace Kestrix::PDF::Pdfium
