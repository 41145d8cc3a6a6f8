#pragma once

// The engine records and interfaces that cross IPDFProvider.
#include "docengine/IDocument.h"
#include "docengine/IPage.h"
#include "docengine/ITextObject.h"
#include "docengine/Records.h"

namespace Kestrix::PDF {
using Pdfium::Rect;
using Pdfium::SearchResultInfo;
using Pdfium::Size;
}  // namespace Kestrix::PDF
