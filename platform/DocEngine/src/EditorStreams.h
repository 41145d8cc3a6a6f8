#pragma once

#include <string>

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// A new content stream holding `bytes`, noted as one of the editor's (an owned reference).
// Throws Kestrix::Exception when MuPDF cannot make it.
pdf_obj* AddEditorStream(DocumentState& document, const std::string& bytes);

// Every edit of a page writes content streams anew, for a hiding the page's whole content. The
// editor's streams that no page uses any more, in the page tree or taken out of it, nor the
// undo of a hiding, are freed, so that memory stays bounded however often a page is edited;
// those the edited pages of a long document do not draw may wait until they hold some
// megabytes. Then hands freed memory back (HandBackFreedMemory). Never throws: when the pages
// cannot be read every stream is kept.
void ReleaseUnusedEditorStreams(DocumentState& document);

// The same without waiting, before the document is written: a file appended to keeps every
// object the editor made, used or not.
void ReleaseEveryUnusedEditorStream(DocumentState& document);

}  // namespace Kestrix::PDF::Pdfium
