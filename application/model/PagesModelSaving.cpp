#include <glog/logging.h>

#include "docengine/EngineError.h"
#include "documenthub/SignatureConsent.h"
#include "kestrix/Exception.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {

enum class WriteOutcome { Written, Failed, FileChangedOnDisk, SignaturesWouldBreak, DiskFull };

// A write that throws counts as failed, like one the bridge refused.
WriteOutcome waitForWrite(BridgeFuture<bool> result, const char* operation) {
    try {
        return result.get() ? WriteOutcome::Written : WriteOutcome::Failed;
    } catch (const Kestrix::Exception& e) {
        LOG(ERROR) << operation << " failed: " << e.what();
        switch (Pdfium::GetErrorCode(e)) {
            case Pdfium::ErrorCode::FileChanged:
                return WriteOutcome::FileChangedOnDisk;
            case Pdfium::ErrorCode::SignaturesWouldBreak:
                return WriteOutcome::SignaturesWouldBreak;
            case Pdfium::ErrorCode::DiskFull:
                return WriteOutcome::DiskFull;
            default:
                return WriteOutcome::Failed;
        }
    } catch (const std::exception& e) {
        LOG(ERROR) << operation << " failed: " << e.what();
        return WriteOutcome::Failed;
    }
}

}  // namespace

bool PagesModel::finishSave(BridgeFuture<bool> result, const char* operation, bool savingOver) {
    switch (waitForWrite(std::move(result), operation)) {
        case WriteOutcome::Written:
            // The write ran after every form event sent before it, and this thread sent none
            // while it waited: the file holds every change counted so far.
            m_formChangesWritten = m_formChanges->load();
            // A page operation still under way may be missing from the file.
            SetHasChanges(IsChangingPages());
            return true;
        case WriteOutcome::FileChangedOnDisk:
            emit fileChangedOnDiskError(savingOver);
            return false;
        case WriteOutcome::SignaturesWouldBreak:
            emit signaturesWouldBreak();
            return false;
        case WriteOutcome::DiskFull:
            emit diskFullError();
            return false;
        case WriteOutcome::Failed:
            break;
    }
    emit fileSaveError();
    return false;
}

bool PagesModel::AllowBreakingSignatures() {
    return Kestrix::PDF::AllowBreakingSignatures(*m_provider, m_documentId);
}

// An object that could not be written would be missing from the file, so the save stops.
bool PagesModel::applyChangesBeforeWrite() {
    if (ApplyChangesAndWait()) return true;
    emit fileSaveError();
    return false;
}

bool PagesModel::SaveDocument() {
    if (!applyChangesBeforeWrite()) return false;
    return finishSave(m_provider->SaveDocument(m_documentId), "SaveDocument", true);
}

bool PagesModel::SaveDocumentAs(const QString& path) {
    if (!applyChangesBeforeWrite()) return false;
    return finishSave(m_provider->SaveDocumentAs(m_documentId, ioPath(path.toStdString())),
                      "SaveDocumentAs", false);
}

// The copy serves merging and conversion: the document must stay bound to the user's file and
// keep its changes unsaved, or the user's edits would end up only in the temporary copy.
bool PagesModel::CreateTempDocument(const QString& path) {
    if (!applyChangesBeforeWrite()) return false;
    IPDFProvider::PageList all(static_cast<std::size_t>(GetPagesCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
    const WriteOutcome outcome =
        waitForWrite(m_provider->ExportPagesTo(m_documentId, all, ioPath(path.toStdString())),
                     "CreateTempDocument");
    if (outcome == WriteOutcome::DiskFull)
        emit diskFullError();
    else if (outcome != WriteOutcome::Written)
        emit fileSaveError();
    return outcome == WriteOutcome::Written;
}

void PagesModel::SavePagesToDocumentRequested(const QVariantList& pages, const QUrl& url) {
    LOG(INFO) << "save pages to document requested";
    // A lifted object's source is hidden until its copy is written back.
    applyChangesToPdf();
    IPDFProvider::PageList indexes;
    indexes.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& page : pages) indexes.push_back(page.toUInt());
    const WriteOutcome outcome = waitForWrite(
        m_provider->ExportPagesTo(m_documentId, indexes, ioPath(url.toLocalFile().toStdString())),
        "SavePagesToDocumentRequested");
    if (outcome == WriteOutcome::DiskFull)
        emit diskFullError();
    else if (outcome != WriteOutcome::Written)
        emit unknownError();
}

}  // namespace Kestrix::PDF
