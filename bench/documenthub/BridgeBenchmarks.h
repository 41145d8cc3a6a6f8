#pragma once

#include <string>

namespace Folvex::Bench {

struct BenchFiles {
    std::string report;      // a text-heavy document whose first page is rendered
    std::string longReport;  // a long text-heavy document
    std::string manual;      // pages like a manual's: embedded fonts and a picture each
    std::string output;      // where saves go
};

// Registers every benchmark pair: the work through the document hub and the same work done
// by the baseline (MuPDF, or qpdf for page deletion and saving).
void RegisterBenchmarks(const BenchFiles& files);
// Registers opening `path` through the hub and with MuPDF, named after `name`.
void RegisterOpenBenchmarks(const std::string& name, const std::string& path);

}  // namespace Folvex::Bench
