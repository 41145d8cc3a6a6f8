#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// A fingerprint of an operator and the operands MuPDF's interpreter handed to it, so that the
// content scanner can tell it meets the operator the walker saw.
class OperatorSignature {
public:
    explicit OperatorSignature(const char* keyword);

    void AddBytes(const char* bytes, std::size_t length);
    // The items of a text array: strings and numbers, as the interpreter passes them on.
    // Must not be called inside fz_try: it may throw MuPDF errors of its own.
    void AddTextArray(fz_context* ctx, pdf_obj* array);

    std::uint64_t Value() const { return m_hash; }

private:
    void Mix(const void* data, std::size_t length);

    std::uint64_t m_hash;
};

}  // namespace Kestrix::PDF::Pdfium
