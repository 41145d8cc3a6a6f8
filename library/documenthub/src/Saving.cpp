#include <glog/logging.h>

#include "Guarded.h"
#include "HubImpl.h"
#include "PageLists.h"
#include "docengine/EngineError.h"
#include "docengine/PageImporter.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF {

BridgeFuture<bool> DocumentHub::Impl::SubmitSave(SaveDocumentTask task) {
    return Submit<bool>(m_saves, std::move(task),
                        [this](const SaveDocumentTask& t) { return SaveDocument(t); });
}

BridgeFuture<bool> DocumentHub::Impl::SubmitExport(ExportTask task) {
    return Submit<bool>(m_exports, std::move(task),
                        [this](const ExportTask& t) { return ExportPages(t); });
}

namespace {
// Failures the caller explains to the user in their own words: they reach it through the
// future, every other one is a plain false.
bool IsForTheCaller(const Kestrix::Exception& error) {
    const unsigned long code = Pdfium::GetErrorCode(error);
    return code == Pdfium::ErrorCode::FileChanged || code == Pdfium::ErrorCode::SourceRewritten ||
           code == Pdfium::ErrorCode::SignaturesWouldBreak || code == Pdfium::ErrorCode::DiskFull;
}

// Runs a write on the worker: a failure for the caller is thrown on, every other one logged.
template <class Body>
bool GuardedWrite(const char* operation, Body body) {
    std::exception_ptr forTheCaller;
    const bool written = Guarded(
        operation,
        [&] {
            try {
                return body();
            } catch (const Kestrix::Exception& error) {
                if (!IsForTheCaller(error)) throw;
                forTheCaller = std::current_exception();
                return false;
            }
        },
        false);
    if (forTheCaller) std::rethrow_exception(forTheCaller);
    return written;
}
}  // namespace

// Writes the open document itself, so that outlines, forms, named destinations and the
// like survive; the engine replaces the target only with a completely written file.
bool DocumentHub::Impl::SaveDocument(const SaveDocumentTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return false;
    return GuardedWrite("SaveDocument", [&] {
        const ioPath own = document->GetPath();
        const ioPath target = task.path.empty() ? own : task.path;
        if (target.empty()) {
            LOG(ERROR) << "Failed to save a document with empty path";
            return false;
        }
        LOG(INFO) << "Save document: " << own.string();
        document->FlushChanges();
        document->Save(target, 0);
        document->SetPath(target);
        return true;
    });
}

bool DocumentHub::Impl::ExportPages(const ExportTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return false;
    return GuardedWrite("ExportPagesTo", [&] {
        if (task.path.empty() || task.pages.empty() || !AllPagesExist(*document, task.pages)) {
            LOG(ERROR) << "Cannot export pages to '" << task.path.string()
                       << "': no path, no pages or a page outside the document";
            return false;
        }
        VLOG(30) << "Save " << task.pages.size() << " page(s) to document " << task.path.string();
        document->FlushChanges();
        Pdfium::PdfDocument copy;
        Pdfium::CreatePageImporter()->ImportPages(*document, copy, task.pages, 0);
        copy.Save(task.path, 0);
        return true;
    });
}

}  // namespace Kestrix::PDF
