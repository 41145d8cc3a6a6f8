#pragma once

#include <string>

namespace Folvex::Bench::Qpdf {

// Writes the odd pages of `input` to `output` with the qpdf library in this process, as the
// command "qpdf --empty --pages input 1-z:odd -- output" does, without starting a process.
bool KeepOddPages(const std::string& input, const std::string& output);

}  // namespace Folvex::Bench::Qpdf
