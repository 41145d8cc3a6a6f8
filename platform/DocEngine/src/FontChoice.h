#pragma once

#include <string>

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// The kind of a typeface, so that text a font cannot show goes to a font of the same kind.
struct FontKind {
    bool serif = false;
    bool mono = false;
    bool bold = false;
    bool italic = false;
};

// From a family name the user picked ("Times New Roman", "DejaVu Sans Mono") and style words.
FontKind KindOfFamily(const std::string& family, bool bold, bool italic);

// From a font a document uses: its descriptor's flags, weight and italic angle, its name
// ("CMTT10", "ABCDEF+Times-Bold") and what MuPDF read from the font program. `dict` is the
// font dictionary (may be null).
FontKind KindOfFont(fz_context* ctx, const pdf_font_desc& desc, pdf_obj* dict,
                    const std::string& name, bool bold, bool italic);

// The standard PDF font of the kind: "Times-BoldItalic", "Courier", "Helvetica-Oblique".
std::string StandardFont(const FontKind& kind);
// The DejaVu file of the kind, for characters outside the standard fonts' encoding.
std::string DejaVuFile(const FontKind& kind);

}  // namespace Kestrix::PDF::Pdfium
