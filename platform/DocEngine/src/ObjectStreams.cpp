// qpdf's own smart pointer of old is not used here.
#define POINTERHOLDER_TRANSITION 4

#include "ObjectStreams.h"

#include <glog/logging.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace Kestrix::PDF::Pdfium {

bool PackObjectStreams(const std::string& source, const std::string& target,
                       const std::string& password) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(source.c_str(), password.empty() ? nullptr : password.c_str());
        // Opened for writing without being created anew, so the file keeps its mode.
        QPDFWriter writer(pdf, target.c_str());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        for (const QPDFExc& warning : pdf.getWarnings())
            VLOG(10) << "Packing objects of " << target << ": " << warning.what();
        return true;
    } catch (const std::exception& error) {
        LOG(WARNING) << "The objects of " << target << " stay unpacked: " << error.what();
        return false;
    }
}

}  // namespace Kestrix::PDF::Pdfium
