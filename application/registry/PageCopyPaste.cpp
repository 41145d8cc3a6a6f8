#include "PageCopyPaste.h"

#include <glog/logging.h>

#include "DocumentTable.h"
#include "documenthub/IPDFProvider.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

PageCopyPaste::PageCopyPaste(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                             DocumentTable& documents, SerialSteps& steps)
    : m_engine(engine), m_documents(documents), m_steps(steps), m_pagesClipboard(engine, relay) {}

// Both act on the document current when they are asked for, once the actions asked before
// them are done: a paste right after a copy pastes what that copy takes.
void PageCopyPaste::CopyPages(QVariantList pageIndexes) {
    VLOG(30) << "Copy page(s)";
    std::vector<std::uint32_t> pages;
    pages.reserve(static_cast<std::size_t>(pageIndexes.size()));
    for (const QVariant& index : pageIndexes) pages.push_back(index.toUInt());
    m_steps.Add([this, key = m_documents.CurrentPath(), pages](SerialSteps::Done done) {
        CopyPagesOf(key, pages, std::move(done));
    });
}

void PageCopyPaste::CopyPagesOf(const std::string& key, const std::vector<std::uint32_t>& pages,
                                SerialSteps::Done done) {
    PagesModel* model = m_documents.FindModel(key);
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document to copy pages from";
        done();
        return;
    }
    // Objects lifted for editing are hidden on the page until written back.
    model->applyChangesToPdf();
    m_pagesClipboard.AddToClipboard(model->GetDocumentId(), pages, std::move(done));
}

void PageCopyPaste::PastePages(int index) {
    VLOG(30) << "Paste page(s)";
    m_steps.Add([this, key = m_documents.CurrentPath(), index](SerialSteps::Done done) {
        PastePagesInto(key, index);
        done();
    });
}

void PageCopyPaste::PastePagesInto(const std::string& key, int index) {
    PagesModel* model = m_documents.FindModel(key);
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document to paste pages into";
        return;
    }
    // Nothing held or nowhere to put it: nothing is inserted and the selection stays.
    const std::int64_t clipId = m_pagesClipboard.GetClipboardDocId();
    if (clipId < 0) return;
    const int at = index + 1;
    if (at < 0 || at > model->rowCount()) {
        LOG(ERROR) << "Cannot paste after page " << index << " of " << model->rowCount();
        return;
    }
    const int count = m_engine->GetPageCount(clipId);
    if (count < 1) return;
    // The pasted pages are selected once they are in.
    model->Operations().CopyPagesFrom(clipId, at, [this, at](int inserted) {
        if (inserted > 0) emit selectChanged(at, inserted);
    });
}

}  // namespace Kestrix::PDF
