/*
 * Folds an operator's keyword and operands byte by byte into one 64-bit hash, so equal values
 * stand for the same operator. Order counts: the constructor hashes the keyword first, with its
 * terminating zero, and callers then add operands in the order the interpreter passes them.
 */
#include "OperatorSignature.h"

#include <cstring>

namespace Kestrix::PDF::Pdfium {

namespace {
constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;
}  // namespace

OperatorSignature::OperatorSignature(const char* keyword) : m_hash(kOffset) {
    Mix(keyword, std::strlen(keyword) + 1);
}

void OperatorSignature::Mix(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < length; ++i) m_hash = (m_hash ^ bytes[i]) * kPrime;
}

// The tag and length mark where each string ends: without them "ab", "c" would hash like "a",
// "bc".
void OperatorSignature::AddBytes(const char* bytes, std::size_t length) {
    const char tag = 's';
    Mix(&tag, 1);
    Mix(&length, sizeof length);
    Mix(bytes, length);
}

void OperatorSignature::AddTextArray(fz_context* ctx, pdf_obj* array) {
    for (int i = 0, n = pdf_array_len(ctx, array); i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, array, i);
        if (pdf_is_string(ctx, item)) {
            AddBytes(pdf_to_str_buf(ctx, item), pdf_to_str_len(ctx, item));
        } else if (pdf_is_number(ctx, item)) {
            // The tag keeps a number's raw float bytes distinct from string data.
            const char tag = 'n';
            const float number = pdf_to_real(ctx, item);
            Mix(&tag, 1);
            Mix(&number, sizeof number);
        }
    }
}

}  // namespace Kestrix::PDF::Pdfium
