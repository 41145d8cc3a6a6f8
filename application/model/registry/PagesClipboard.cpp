/*
 * Keeps copied pages in at most one engine document at a time. A copy releases the old document,
 * creates a new one and imports the pages into it, blocking the caller until the engine has
 * answered both requests; a paste then asks for the id.
 */
#include "PagesClipboard.h"

#include <glog/logging.h>

#include "WaitedResult.h"
#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF {

PagesClipboard::PagesClipboard(std::shared_ptr<IPDFProvider> engine)
    : m_engine(std::move(engine)) {}

PagesClipboard::~PagesClipboard() {
    Release();
}

void PagesClipboard::AddToClipboard(const std::int64_t& srcDocId,
                                    const std::vector<std::uint32_t>& pages) {
    Release();
    const auto created = WaitFor(m_engine->CreateDocument(), "Creating the page clipboard");
    if (!created || created->documentId < 0) {
        LOG(ERROR) << "The page clipboard could not create its document";
        return;
    }
    // Stored before the import, so that Release can close the new document when the import fails.
    m_clipboardDocId = created->documentId;
    const bool imported =
        WaitFor(m_engine->ImportPages(srcDocId, m_clipboardDocId, pages, 0), "Copying pages");
    // The bridge drops an import of pages outside the source: then nothing may be pasted.
    if (!imported || pages.empty() ||
        m_engine->GetPageCount(m_clipboardDocId) != static_cast<int>(pages.size())) {
        LOG(ERROR) << "Pages of document " << srcDocId << " could not be copied";
        Release();
    }
}

std::int64_t PagesClipboard::GetClipboardDocId() const {
    if (m_clipboardDocId < 0) LOG(ERROR) << "There are no pages to paste";
    return m_clipboardDocId;
}

void PagesClipboard::Release() {
    if (m_clipboardDocId < 0) return;
    // Queued on the bridge's worker; nothing waits for it.
    m_engine->CloseDoument(m_clipboardDocId);
    // Makes a further Release, such as the destructor's after a failed copy, do nothing.
    m_clipboardDocId = -1;
}

}  // namespace Kestrix::PDF
