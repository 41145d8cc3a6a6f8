#pragma once

#include <memory>
#include <string>

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// The font a text object was shown in, kept so that edited text can be written in it again.
struct ShownFont {
    std::string resourceName;  // the name Tf used in the page's resources
    std::shared_ptr<pdf_font_desc> desc;
    float spaceAdjust = 0;  // the TJ number that stood for a word space; 0: none seen
};

}  // namespace Kestrix::PDF::Pdfium
