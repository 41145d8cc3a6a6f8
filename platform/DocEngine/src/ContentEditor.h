#pragma once

#include <string>
#include <vector>

#include "DocumentState.h"
#include "PageObjectIndex.h"

namespace Kestrix::PDF::Pdfium {

// Takes the objects at `positions` of the index out of the page's content in one change and
// notes the hiding under `hiddenId`: hidden text leaves operators that move the text position
// as it did, so nothing else moves. Either every object is hidden or, when any of them is not
// found in the content as MuPDF's interpreter reads it, the page stays exactly as it was and
// Kestrix::Exception is thrown. The index must be the page's current one.
void HideRecordedObjects(DocumentState& document, const PageObjectIndex& index,
                         const std::vector<int>& positions, int hiddenId);

// Shows again what the page's most recent hiding hid; objects inserted since stay. Only that
// hiding can be undone: nothing happens when the page has none, or when it was undone already
// (the hidings before it are final).
void UndoLastHiding(DocumentState& document, int pageObject);

// What the page hid under `hiddenId` in its text parts, with the font resource they used;
// empty when nothing text was hidden under the id.
LiftedFont LiftedFontOf(DocumentState& document, int pageObject, int hiddenId);

// Puts the text hidden under `hiddenId` back where it stood in the page's content, the very
// operators it was drawn by; false, changing nothing, when the content no longer holds what
// took their place.
bool RestoreHiddenText(DocumentState& document, int pageObject, int hiddenId);

// Draws a new object on top of the page, whatever state the page's content ends in. Throws
// Kestrix::Exception, leaving the page as it was, when the page's content keeps MuPDF from
// reading what is appended.
void InsertContent(DocumentState& document, int pageObject, ContentEdit insert);

}  // namespace Kestrix::PDF::Pdfium
