#pragma once

#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

namespace Kestrix::PDF::Pdfium {

// Tag of the error code that the engine attaches to the Kestrix::Exception it throws:
//   throw Kestrix::Exception(text) << PdfiumErrorInfo(ErrorCode::Password);
struct TagPdfiumErrorType;
using PdfiumErrorInfo = boost::error_info<TagPdfiumErrorType, unsigned long>;

namespace ErrorCode {
constexpr unsigned long Unknown = 1;
constexpr unsigned long File = 2;      // missing or unreadable file
constexpr unsigned long Format = 3;    // not a PDF, or damaged beyond repair
constexpr unsigned long Password = 4;  // a password is needed, or the given one is wrong
constexpr unsigned long Security = 5;  // unsupported encryption
constexpr unsigned long Page = 6;      // no such page, or the page cannot be loaded
constexpr unsigned long Write = 7;     // the document could not be written
constexpr unsigned long Argument = 8;  // an argument out of range
constexpr unsigned long Unsupported = 9;
constexpr unsigned long FileChanged = 10;  // another program changed the file after it was read
constexpr unsigned long SignaturesWouldBreak = 11;  // a save would invalidate digital signatures
constexpr unsigned long DiskFull = 12;  // a write found no room left (disk or quota full)
// The document reads its pages from its file, which another program rewrote in place: nothing
// consistent can be written from it any more, over the file or elsewhere.
constexpr unsigned long SourceRewritten = 13;
// The page draws too many objects for them to be edited one by one.
constexpr unsigned long CrowdedPage = 14;
}  // namespace ErrorCode

// Reads the engine code from an exception; 0 when it carries none.
template <class E>
unsigned long GetErrorCode(const E& error) {
    const unsigned long* code = boost::get_error_info<PdfiumErrorInfo>(error);
    return code ? *code : 0;
}

}  // namespace Kestrix::PDF::Pdfium
