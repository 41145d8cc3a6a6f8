// qpdf's own smart pointer of old is not used here.
#define POINTERHOLDER_TRANSITION 4

#include "ObjectStreamPacker.h"

#include <glog/logging.h>

#include <cstring>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

namespace {

// qpdf's writer on a file name overlooks a failed flush or close, and so a full disk; here
// every write is checked. A failure is only noted: qpdf's writer runs pipelines from destructors
// (the cipher's last block among them), where a throw ends the program. The rest of the output
// is dropped, and the failure is reported once the writer has returned.
class CheckedOutput : public Pipeline {
public:
    CheckedOutput(FolvexPackerWrite write, void* sink)
        : Pipeline("packed output", nullptr), m_write(write), m_sink(sink) {}
    void write(unsigned char const* data, size_t size) override {
        if (!m_failed && !m_write(m_sink, data, size)) m_failed = true;
    }
    void finish() override {}
    bool failed() const { return m_failed; }

private:
    FolvexPackerWrite m_write;
    void* m_sink;
    bool m_failed = false;
};

void Pack(const char* source, const char* password, CheckedOutput& output) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(source, *password ? password : nullptr);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&output);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    if (output.failed()) throw std::runtime_error("a write into the file failed");
    for (const QPDFExc& warning : pdf.getWarnings())
        VLOG(10) << "Packing objects of " << source << ": " << warning.what();
}

void CopyError(const char* what, char* error, std::size_t errorSize) {
    if (errorSize == 0) return;
    std::strncpy(error, what, errorSize - 1);
    error[errorSize - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int folvex_pack_object_streams(
    const char* source, const char* password, FolvexPackerWrite write, void* sink, char* error,
    std::size_t errorSize) {
    try {
        CheckedOutput output(write, sink);
        Pack(source, password, output);
        return 1;
    } catch (const std::exception& failure) {
        CopyError(failure.what(), error, errorSize);
    } catch (...) {
        CopyError("an unknown failure", error, errorSize);
    }
    return 0;
}
