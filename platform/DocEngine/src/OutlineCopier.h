#pragma once

#include "DestinationCopier.h"

namespace Kestrix::PDF::Pdfium {

// Appends the source's outline (bookmarks) to the target's, as the items of one new item
// titled `title` (UTF-8) that leads to the first copied page. Items keep their order, titles,
// colours and open state and lead to the copies of their pages; an item whose place stayed
// behind keeps its title without a destination. With an empty title the items join the
// target's top level. Nothing happens when the source has no outline or no page was copied.
// Raises MuPDF errors (fz_throw).
void AppendOutline(fz_context* ctx, const PageCopy& pages, const char* title);

// Gathers the document's bookmarks under one new item titled `title` (UTF-8) that leads to its
// first page, the form a document takes when others are merged into it. Nothing happens when
// it has no bookmarks. Raises MuPDF errors (fz_throw).
void NestOutline(fz_context* ctx, pdf_document* document, const char* title);

}  // namespace Kestrix::PDF::Pdfium
