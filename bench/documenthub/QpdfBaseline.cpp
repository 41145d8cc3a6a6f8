/*
 * Runs a qpdf job inside this process to write a document's odd pages to a new file, reporting
 * exceptions as false.
 */
#include "QpdfBaseline.h"

#include <exception>
#include <qpdf/QPDFJob.hh>

namespace Folvex::Bench::Qpdf {

bool KeepOddPages(const std::string& input, const std::string& output) {
    // The null entry marks the end, since no count is passed.
    const char* const arguments[] = {"qpdf",    "--empty", "--pages",      input.c_str(),
                                     "1-z:odd", "--",      output.c_str(), nullptr};
    try {
        QPDFJob job;
        job.initializeFromArgv(arguments);
        job.run();
        return job.getExitCode() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Folvex::Bench::Qpdf
