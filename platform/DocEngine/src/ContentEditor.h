#pragma once

#include <string>

#include "DocumentState.h"
#include "PageObjectIndex.h"

namespace Kestrix::PDF::Pdfium {

// Rewrites the page's content without the recorded object and notes the hiding under
// `hiddenId`. `drawn` is what the page's content draws now, when the caller knows it.
// Throws Kestrix::Exception when the object is not found in the content.
void HideRecordedObject(DocumentState& document, int pageObject, const PageObjectRecord& record,
                        int hiddenId, const std::vector<PageObjectRecord>* drawn = nullptr);

// Shows again what the page's most recent hiding hid; objects inserted since stay. Nothing
// happens when the page has no hiding to undo.
void UndoLastHiding(DocumentState& document, int pageObject);

// What the page hid under `hiddenId` in its text parts, with the font resource they used;
// empty when nothing text was hidden under the id.
LiftedFont LiftedFontOf(DocumentState& document, int pageObject, int hiddenId);

// Draws a new object on top of the page. In `insert.snippet` the byte '\x01' stands for the
// resource's name and '\x02' for the graphics state's name.
void InsertContent(DocumentState& document, int pageObject, ContentEdit insert);

}  // namespace Kestrix::PDF::Pdfium
