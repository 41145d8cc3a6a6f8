// qpdf's own smart pointer of old is not used here.
#define POINTERHOLDER_TRANSITION 4

#include "ObjectStreams.h"

#include <glog/logging.h>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

namespace Kestrix::PDF::Pdfium {

namespace {

// qpdf's writer on a file name overlooks a failed flush or close, and so a full disk; here
// every write is checked, and the first that fails ends the packing.
class CheckedOutput : public Pipeline {
public:
    explicit CheckedOutput(TemporaryFile& file)
        : Pipeline("packed output", nullptr), m_file(file) {}
    void write(unsigned char const* data, size_t size) override {
        if (!m_file.Write(data, size)) throw std::runtime_error("a write into the file failed");
    }
    void finish() override {}

private:
    TemporaryFile& m_file;
};

}  // namespace

bool PackObjectStreams(const std::string& source, TemporaryFile& target,
                       const std::string& password) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(source.c_str(), password.empty() ? nullptr : password.c_str());
        CheckedOutput output(target);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        for (const QPDFExc& warning : pdf.getWarnings())
            VLOG(10) << "Packing objects of " << target.path() << ": " << warning.what();
        return true;
    } catch (const std::exception& error) {
        LOG(WARNING) << "The objects of " << target.path() << " stay unpacked: " << error.what();
        return false;
    }
}

}  // namespace Kestrix::PDF::Pdfium
