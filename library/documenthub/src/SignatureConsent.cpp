/*
 * Hands the provider a task that lets a document break its signatures, waits for the outcome, and
 * saves the document to the given path only if that succeeded.
 */
#include "documenthub/SignatureConsent.h"

#include <glog/logging.h>

#include "documenthub/WriteResult.h"

namespace Kestrix::PDF {

bool AllowBreakingSignatures(IPDFProvider& provider, std::int64_t id) {
    IPDFProvider::DocumentTask consent([](std::shared_ptr<Pdfium::IDocument>& document) {
        if (document) document->AllowBreakingSignatures();
    });
    std::future<void> taken = consent.get_future();
    provider.ExecuteWithDocument(id, std::move(consent));
    try {
        // Blocks until the task has run or been destroyed; its exception, or the broken promise of
        // a task dropped unrun, is rethrown here.
        taken.get();
        return true;
    } catch (const std::exception& error) {
        LOG(ERROR) << "Cannot let document " << id << " break its signatures: " << error.what();
        return false;
    }
}

bool SaveReadableCopy(IPDFProvider& provider, std::int64_t id, const ioPath& path) {
    return AllowBreakingSignatures(provider, id) &&
           Written(provider.SaveDocumentAs(id, path), "Saving a readable copy");
}

}  // namespace Kestrix::PDF
