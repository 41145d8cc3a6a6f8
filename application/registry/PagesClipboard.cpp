/*
 * Holds copied pages in a scratch engine document and keeps one empty document ready for the next
 * copy. An id moves one way: PrepareSpare obtains it as the spare, AddToClipboard hands it to
 * CopyInto, which makes it the clipboard document, and Release closes it. Each id is in one of
 * these places at a time, with -1 for none.
 */
#include "PagesClipboard.h"

#include <glog/logging.h>

#include "EngineAnswer.h"
#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF {

PagesClipboard::PagesClipboard(std::shared_ptr<IPDFProvider> engine,
                               std::shared_ptr<GuiRelay> relay)
    : m_engine(std::move(engine)), m_relay(std::move(relay)) {
    PrepareSpare();
}

PagesClipboard::~PagesClipboard() {
    Release();
    if (m_spareId >= 0) m_engine->CloseDoument(m_spareId);
}

void PagesClipboard::PrepareSpare() {
    // At most one spare is held or on its way, so repeated calls ask the engine for nothing more.
    if (m_spareId >= 0 || m_spareComing) return;
    m_spareComing = true;
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->CreateDocument(), m_relay,
        [this](const std::optional<IPDFProvider::OpenDocInfo>& created) {
            m_spareComing = false;
            m_spareId = created ? created->documentId : -1;
            if (m_spareId < 0) LOG(ERROR) << "The page clipboard could not create its document";
            // The member is emptied before the call, since the copy may lead to another
            // AddToClipboard that sets it again. It runs after a failed creation too, so that the
            // caller still gets its answer.
            if (m_waitingCopy) std::exchange(m_waitingCopy, nullptr)();
        });
}

void PagesClipboard::AddToClipboard(std::int64_t srcDocId, const std::vector<std::uint32_t>& pages,
                                    std::function<void()> done) {
    Release();
    if (pages.empty()) {
        done();
        return;
    }
    if (m_spareId >= 0) {
        CopyInto(std::exchange(m_spareId, -1), srcDocId, pages, std::move(done));
        return;
    }
    // Only before the first spare came, or after the engine failed to make one.
    PrepareSpare();
    // Pages are captured by value because the caller's list may be gone when the spare comes.
    m_waitingCopy = [this, srcDocId, pages, done] {
        if (m_spareId < 0) {
            done();
            return;
        }
        CopyInto(std::exchange(m_spareId, -1), srcDocId, pages, done);
    };
}

void PagesClipboard::CopyInto(std::int64_t scratchId, std::int64_t srcDocId,
                              const std::vector<std::uint32_t>& pages, std::function<void()> done) {
    WhenDone(m_engine->ImportPages(srcDocId, scratchId, pages, 0), m_relay,
             [this, scratchId, srcDocId, count = pages.size(), done](bool imported) {
                 // Taken over before the check, so that Release closes the scratch document when
                 // the import failed.
                 m_clipboardDocId = scratchId;
                 // The bridge drops an import of pages outside the source: then nothing may
                 // be pasted.
                 if (!imported || m_engine->GetPageCount(scratchId) != static_cast<int>(count)) {
                     LOG(ERROR) << "Pages of document " << srcDocId << " could not be copied";
                     Release();
                 }
                 PrepareSpare();
                 done();
             });
}

std::int64_t PagesClipboard::GetClipboardDocId() const {
    if (m_clipboardDocId < 0) LOG(ERROR) << "There are no pages to paste";
    return m_clipboardDocId;
}

void PagesClipboard::Release() {
    if (m_clipboardDocId < 0) return;
    // Queued on the bridge's worker; nothing waits for it.
    m_engine->CloseDoument(m_clipboardDocId);
    m_clipboardDocId = -1;
}

}  // namespace Kestrix::PDF
