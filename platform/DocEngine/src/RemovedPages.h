#pragma once

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// The functions below never throw: what they cannot clean up is logged and left.

// Records that the page object `objectNumber` is about to leave the page tree.
void NoteRemovedPage(DocumentState& document, int objectNumber);

// Whether pages left the page tree since the document was opened or last written whole.
bool HasRemovedPages(DocumentState& document);

// Outline items, links and named destinations that lead to removed pages lose their target or
// go, and form fields whose widgets were on removed pages leave the form and its calculation
// order. Cheap when nothing was removed since the last call; links elsewhere read after it
// resolve against the current tree.
void DropLinksToRemovedPages(DocumentState& document);

// Also clears every other reference to removed pages and to what only they showed (structure
// trees and their object references, threads, ...) so that a write leaves them, and whatever
// only they used, out of the file.
void DetachRemovedPages(DocumentState& document);

}  // namespace Kestrix::PDF::Pdfium
