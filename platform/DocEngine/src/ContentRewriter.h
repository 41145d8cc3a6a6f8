#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// A show operator (Tj, TJ, ', ") or an image operator (Do of an image, BI ... EI) of a page's
// content, as MuPDF's interpreter meets it.
struct ScannedOperator {
    enum Kind : std::uint8_t { Show, Image } kind = Show;
    std::size_t start = 0;  // where its operands begin
    std::size_t end = 0;    // just after its keyword, after EI for an inline image
    std::uint64_t signature = 0;
};

struct ContentScan {
    std::vector<ScannedOperator> operators;
    // Just after the last operator the interpreter runs: what follows draws nothing, but may
    // hold the start of a string, array or inline image that would swallow appended content.
    std::size_t drawnEnd = 0;
    // Nothing but white space and comments follows drawnEnd, so content appended after a line
    // break is read on its own.
    bool clean = true;
    // Every q, BT and marked-content sequence the content opens it closes, and no Q ends a state
    // it did not save: content put between q and Q, then followed by more, leaves the page's
    // initial graphics state to what follows.
    bool closed = true;
};

// The page's content as MuPDF's interpreter reads it, its streams joined as it joins them.
// Throws Kestrix::Exception when a stream cannot be read.
std::string ReadContent(fz_context* ctx, pdf_document* doc, pdf_obj* contents);

// Reads the content token by token the way MuPDF's interpreter does (its own lexer, its rules
// for text arrays, inline images and errors). `resources` are those the content is drawn with;
// `expected`, how many operators it is likely to note (room is made for them at once). Throws
// Kestrix::Exception only when out of memory.
ContentScan ScanContent(fz_context* ctx, pdf_document* doc, pdf_obj* resources,
                        const std::string& content, std::size_t expected = 0);

// One operator to replace, by its bytes.
struct SpanEdit {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string replacement;
};

// The content with each span replaced (a line break on either side, so that the replacement
// never runs into its neighbours); every other byte stays. Spans must not overlap.
std::string ReplaceSpans(const std::string& content, std::vector<SpanEdit> edits);

// Where ReplaceSpans puts the replacement of edits[which].
std::size_t PlacedAt(const std::vector<SpanEdit>& edits, std::size_t which);

// A number as content operators write it: no exponent, no trailing zeros.
std::string PdfNumber(double value);
// A number with every digit a float needs to come back the same, without an exponent.
std::string ExactPdfNumber(double value);

}  // namespace Kestrix::PDF::Pdfium
