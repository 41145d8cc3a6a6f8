#include "documenthub/SignatureConsent.h"

#include <glog/logging.h>

namespace Kestrix::PDF {

bool AllowBreakingSignatures(IPDFProvider& provider, std::int64_t id) {
    IPDFProvider::DocumentTask consent([](std::shared_ptr<Pdfium::IDocument>& document) {
        if (document) document->AllowBreakingSignatures();
    });
    std::future<void> taken = consent.get_future();
    provider.ExecuteWithDocument(id, std::move(consent));
    try {
        taken.get();
        return true;
    } catch (const std::exception& error) {
        LOG(ERROR) << "Cannot let document " << id << " break its signatures: " << error.what();
        return false;
    }
}

bool SaveReadableCopy(IPDFProvider& provider, std::int64_t id, const ioPath& path) {
    if (!AllowBreakingSignatures(provider, id)) return false;
    try {
        return provider.SaveDocumentAs(id, path).get();
    } catch (const std::exception& error) {
        LOG(ERROR) << "Cannot save a copy of document " << id << ": " << error.what();
        return false;
    }
}

}  // namespace Kestrix::PDF
