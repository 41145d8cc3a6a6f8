#pragma once

#include <QString>

namespace Folvex::Bench {

// Writes a document of about `megabytes` made mostly of pictures of uncompressed noise, one page
// at a time, as a scanned book is: a page of text and a 1024 x 1024 picture (3 MiB) each. False
// when the file cannot be written.
bool WriteLargePdf(const QString& path, int megabytes);

}  // namespace Folvex::Bench
